#include "staff/listafuncionarios.h"

#include "core/ui/modelograde.h"
#include "core/ui/kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ListaFuncionarios MontarListaFuncionarios(QWidget* pai, const QString& nomeFiltros, const QString& nomeAtualizar)
{
    ListaFuncionarios l;
    l.painel = NovoPainel(pai, QStringLiteral("pnlLista"));
    l.filtros = NovoPainel(l.painel, nomeFiltros);
    l.pesquisa = NovaEdicao(l.filtros, QStringLiteral("edPesquisa"), 60);
    l.pesquisa->setPlaceholderText(QStringLiteral("Digite o nome ou código"));
    l.atualizar = NovoBotao(l.filtros, QStringLiteral("Atualizar"), nomeAtualizar);
    auto* lf = new QVBoxLayout(l.filtros);
    lf->setContentsMargins(10, 8, 10, 8);
    lf->addWidget(NovaLegenda(l.filtros, QStringLiteral("LOCALIZAR FUNCIONÁRIO")));
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(l.pesquisa, 1);
    pesquisa->addWidget(l.atualizar);
    lf->addLayout(pesquisa);
    l.modelo = new ModeloGrade(l.painel);
    l.modelo->DefinirColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 72, TipoColuna::Codigo},
                              {QStringLiteral("NOME"), QStringLiteral("Funcionário"), 220}});
    l.grade = Nomeado(new QTableView(l.painel), QStringLiteral("gridFuncionarios"));
    PrepararGrade(l.grade, l.modelo, {.preencher = true});
    l.rodape = NovoPainel(l.painel, QStringLiteral("pnlListaRodape"));
    l.resumo = NovoRotulo(l.rodape, QString(), QStringLiteral("lblListaResumo"));
    l.resumo->setWordWrap(true);
    auto* lr = new QHBoxLayout(l.rodape);
    lr->setContentsMargins(10, 4, 10, 4);
    lr->addWidget(l.resumo);
    auto* lista = new QVBoxLayout(l.painel);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addWidget(l.filtros);
    lista->addWidget(l.grade, 1);
    lista->addWidget(l.rodape);
    return l;
}
