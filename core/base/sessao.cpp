/*
 * Holds the session's shared values as global variables, and ReiniciarSessao puts each of them
 * back to empty or zero. A variable added here has to be reset there too, or its value would
 * outlive the session.
 */
#include "core/base/sessao.h"

QString OperadorAtual;
QString UsuarioGerente;
int DireitosUsuario = 0;
int DireitosAutorizador = 0;
QString AutorizadorGerente;
QString EmpresaNome;
QString EmpresaCNPJ;
QString EmpresaIE;
QString EmpresaFone;
QString EmpresaFiscal;
QString ServidorBanco;
QString CodigoSelecionado;
QString ItemSelecionado;
int TemaCorBorda = 0;
int TemaCorFundo = 0;
int TemaCorTitulo = 0;
QString TemaDestaqueMenu;
QString CalendarioAberto;
QString ImpressoraPorta;
QString ImpressoraTipo;
QString ImpressoraCozinha;
QString CaminhoFiguraAjuda;
QString LegendaAjuda;

void ReiniciarSessao()
{
    OperadorAtual.clear();
    UsuarioGerente.clear();
    DireitosUsuario = 0;
    DireitosAutorizador = 0;
    AutorizadorGerente.clear();
    EmpresaNome.clear();
    EmpresaCNPJ.clear();
    EmpresaIE.clear();
    EmpresaFone.clear();
    EmpresaFiscal.clear();
    // Cleared with the rest, so code that reads it after a reset finds it empty until it is set
    // again.
    ServidorBanco.clear();
    CodigoSelecionado.clear();
    ItemSelecionado.clear();
    TemaCorBorda = TemaCorFundo = TemaCorTitulo = 0;
    TemaDestaqueMenu.clear();
    CalendarioAberto.clear();
    ImpressoraPorta.clear();
    ImpressoraTipo.clear();
    ImpressoraCozinha.clear();
    CaminhoFiguraAjuda.clear();
    LegendaAjuda.clear();
}
