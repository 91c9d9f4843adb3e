#pragma once
#include <QString>

// The shared tables module of the older screens: generator reads for new
// rows and the calculated columns those screens show.
class TTabela
{
public:
    TTabela();
    ~TTabela();
    static TTabela* Instancia();

    // Next ID of a table's generator, read through the connection module's
    // generator query ("SELECT GEN_ID(<gen>,1) AS teste FROM GeraID").
    int GerarId(const QString& gerador);

    // Calculated columns.
    static QString ValorFormatado(const QString& valorTexto);     // TabProd.Valor2: "0.00"
    static QString LiberadoServico(int tipo);                      // TabServico.LIBERADO
    static QString EstadoCabMesa(int status);                      // TabCabMesa.Estado
    static QString EDeliveryCabMesa(double delivery);              // TabCabMesa.EDelivery
    static QString NomeClienteCabMesa(const QString& cliente);     // TabCabMesa.NomeCliente
    static QString CodigoNomeMesa(const QString& codigo, const QString& nome); // TabMesa.CODIGONOME
};
