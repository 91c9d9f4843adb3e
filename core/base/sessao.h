#pragma once
#include <QString>

// Values shared by the whole program for the run: the session set at login,
// the last authorisation, the lookup results and the colour theme.

extern QString OperadorAtual;      // login name as stored
extern QString UsuarioGerente;     // "S"/"N"
extern int DireitosUsuario;        // permission bits of the logged-in user
extern int DireitosAutorizador;    // bits of the last authoriser
extern QString AutorizadorGerente; // "S"/"N" of the last authoriser
extern QString EmpresaNome;
extern QString EmpresaCNPJ;
extern QString EmpresaIE;
extern QString EmpresaFone;
extern QString EmpresaFiscal;
extern QString ServidorBanco;      // server address in use; empty = local file
extern QString CodigoSelecionado;
extern QString ItemSelecionado;
extern int TemaCorBorda;           // colours in the Windows layout (0x00BBGGRR)
extern int TemaCorFundo;
extern int TemaCorTitulo;
extern QString TemaDestaqueMenu;   // ribbon accent "0".."4"
extern QString CalendarioAberto;
extern QString ImpressoraPorta;
extern QString ImpressoraTipo;
extern QString ImpressoraCozinha;
extern QString CaminhoFiguraAjuda;
extern QString LegendaAjuda;

// Permission bits.
enum Direito : int {
    DireitoCaixa = 1,          // open and close the cash register
    DireitoImprimirCaixa = 2,  // print the cash register
    DireitoProdutos = 4,       // product registration
    DireitoReceber = 8,        // receivables
    DireitoPagar = 16,         // payables
    DireitoEstoque = 32,       // stock movements
};

// Theme defaults.
constexpr int CorTemaPadrao = 9726208; // $946900

// Puts every shared value back to its start-of-run state (tests).
void ReiniciarSessao();
