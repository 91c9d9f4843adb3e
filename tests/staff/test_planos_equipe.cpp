// The commission report reads one professional's lines and the titles of a
// range of registers through their indexes, and only the products its lines
// name.
#include "core/banco/banco.h"
#include "staff/comissao.h"
#include "support/vigiaplanos.h"

#include <QtTest>

class TestPlanosEquipe : public TestePlanos
{
    Q_OBJECT
public:
    TestPlanosEquipe()
        : TestePlanos({
              {"comissões de um caixa",
               [] {
                   DadosRelatorio dados;
                   Comissao::Filtro f;
                   f.caixaInicial = 6;
                   f.caixaFinal = 6;
                   f.profissional = 3;
                   Comissao::CarregarServicos(Conexao(), f, dados);
               }},
          })
    {
    }
};

QTEST_MAIN(TestPlanosEquipe)
#include "test_planos_equipe.moc"
