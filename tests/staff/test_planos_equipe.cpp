// The commission report reads one professional's lines and the titles of a
// range of registers through their indexes, and only the products its lines
// name.
#include "core/banco/banco.h"
#include "staff/comissao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QList<CasoPlano>& Casos()
{
    static const QList<CasoPlano> casos = {
        {"comissões de um caixa",
         [] {
             DadosRelatorio dados;
             Comissao::Filtro f;
             f.caixaInicial = 6;
             f.caixaFinal = 6;
             f.profissional = 3;
             Comissao::CarregarServicos(Conexao(), f, dados);
         }},
    };
    return casos;
}

} // namespace

class TestPlanosEquipe : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)), QStringLiteral("GERENTE"));
        HistoricoDeCaixas();
    }
    void cleanup() { FAmbiente.reset(); }
    void semVarreduraDeTabelaGrande_data() { LinhasDosCasos(Casos()); }
    void semVarreduraDeTabelaGrande()
    {
        QFETCH(int, caso);
        VerificarCaso(Casos().at(caso));
    }

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

QTEST_MAIN(TestPlanosEquipe)
#include "test_planos_equipe.moc"
