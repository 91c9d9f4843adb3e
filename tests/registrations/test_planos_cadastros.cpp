// The lookups and registration lists show their first rows by name read in
// the index's order, and the checks before a client, professional or
// product is deleted look up its rows by key: none reads a large table
// whole, whatever its statistics. The products' list reads them all, as it
// shows them all.
#include "core/banco/banco.h"
#include "registrations/buscas.h"
#include "registrations/clientes.h"
#include "registrations/formcliente.h"
#include "registrations/formprod.h"
#include "registrations/produtos.h"
#include "registrations/vendedores.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>

namespace {


// The lookup opened, then a name typed and searched at once.
template <class Busca>
void Buscar(const QString& texto)
{
    Busca b;
    b.Pesquisar();
    b.edPesquisa->setText(texto);
    b.Pesquisar();
}

} // namespace

class TestPlanosCadastros : public TestePlanos
{
    Q_OBJECT
public:
    TestPlanosCadastros()
        : TestePlanos({
              {"busca de clientes", [] { Buscar<TFormBusca>(QStringLiteral("CLIENTE 1")); }, {}},
              {"busca de produtos", [] { Buscar<TFormLcPro>(QStringLiteral("PRODUTO 1")); }, {}},
              {"lista de clientes",
               [] {
                   TFormCliente f;
                   PassosDialogos::Mostrar(f);
               },
               {}},
              {"lista de produtos",
               [] {
                   TFormProd f;
                   PassosDialogos::Mostrar(f);
               },
               {QStringLiteral("PRODUTOS")}},
              {"exclusão de cliente",
               [] {
                   const int id = ValorUnico(QStringLiteral("SELECT ID FROM CLIENTES WHERE CODIGO = 10")).toInt();
                   (void)MotivoBloqueioExclusaoCliente(Conexao(), id);
               },
               {}},
              {"exclusão de profissional",
               [] {
                   // A professional without rows: every check runs.
                   const int id = ValorUnico(QStringLiteral("SELECT ID FROM VENDEDOR WHERE CODIGO = 4")).toInt();
                   (void)MotivoBloqueioExclusaoVendedor(Conexao(), id);
               },
               {}},
              {"exclusão de produto", [] { (void)MotivoBloqueioExclusaoProduto(Conexao(), QStringLiteral("CR02")); }, {}},
          })
    {
    }
};

QTEST_MAIN(TestPlanosCadastros)
#include "test_planos_cadastros.moc"
