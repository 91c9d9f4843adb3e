/*
 * Shared pieces of the stock screens and reports: window frame, action bar, styling on show,
 * status text, company heading and product grouping. A screen calls MontarTelaEstoque while it is
 * being built, fills the body layout it gets back, adds the panel from BarraAcoes to the root
 * layout, and calls MostrarTelaEstoque when shown. Widgets are handed back through reference
 * parameters, so the screen's own pointers are set here.
 */
#include "stock/telaestoque.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSqlQuery>

// The inner panel is found by its object name, pnlConteudo, so a screen that names it otherwise
// goes without this styling. Null entries in paineis are skipped.
void MostrarTelaEstoque(QWidget* tela, QWidget* cabecalho, QWidget* corpo, std::initializer_list<QWidget*> paineis)
{
    AplicarEstiloFundo(cabecalho, TemaCorTitulo);
    AplicarEstiloFundo(corpo, TemaCorBorda);
    if (QWidget* conteudo = tela->findChild<QWidget*>(QStringLiteral("pnlConteudo")))
        AplicarEstiloFundo(conteudo, TemaCorFundo);
    for (QWidget* painel : paineis)
        if (painel)
            AplicarEstiloFundo(painel, TemaCorFundo);
    if (const QScreen* monitor = tela->screen()) {
        const QRect area = monitor->availableGeometry();
        // Only ever shrinks: a 720 x 460 window on a free area 700 wide becomes 700 x 460.
        // Centring follows, as it depends on the final size.
        tela->resize(qMin(tela->width(), area.width()), qMin(tela->height(), area.height()));
        CentrarEm(tela, area);
    }
    ArredondarForm(tela, 20, true, 1, CorPreta);
}

void MostrarStatus(QLabel* rotulo, const QString& texto, bool erro)
{
    rotulo->setText(texto);
    // Replaces the label's whole style sheet, including one set elsewhere.
    rotulo->setStyleSheet(erro ? QStringLiteral("color: #DC0000;") : QStringLiteral("color: #737373;"));
}

QHBoxLayout* BarraAcoes(QWidget* tela, QFrame*& pnlAcoes, const QString& atalhos)
{
    pnlAcoes = NovoPainel(tela, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->setContentsMargins(16, 8, 16, 8);
    // The stretch of 1 gives the hint text the spare width, so buttons the caller adds afterwards
    // sit at the right. The caller must also place pnlAcoes in its own layout.
    acoes->addWidget(NovoRotulo(pnlAcoes, atalhos), 1);
    return acoes;
}

CabecalhoEmpresa CabecalhoEmpresaEstoque()
{
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL FROM EMPRESA"));
    CabecalhoEmpresa c;
    if (ProximaLinha(q)) {
        c.Empresa = q.value(0).toString();
        c.Endereco = q.value(1).toString();
        c.CidadeEstado = q.value(2).toString();
        // City Santos with state SP gives "Santos - SP"; a blank state adds no dash. Without a
        // company row every field keeps its default.
        if (!TextoAparado(q.value(3)).isEmpty())
            c.CidadeEstado += QStringLiteral(" - ") + q.value(3).toString();
        c.Documento = QStringLiteral("CNPJ: ") + q.value(4).toString() + QStringLiteral("   IE: ") + q.value(5).toString();
    }
    q.finish();
    return c;
}

GrupoRelatorio GrupoDeProdutos()
{
    GrupoRelatorio g;
    g.campo = QStringLiteral("CLASSE");
    g.rotulo = QStringLiteral("GRUPO");
    g.nomeValor = QStringLiteral("lblGrupoNome");
    // Class 7 named Padaria prints "0007  -  Padaria"; a null class without a name prints "0000  -
    // Sem grupo". The rows must carry CLASSE and GRUPO_NOME.
    g.texto = [](const LinhaRelatorio& l) {
        const QVariant classe = l.Valor(QStringLiteral("CLASSE"));
        const QString nome = l.Texto(QStringLiteral("GRUPO_NOME"));
        return QStringLiteral("%1  -  %2")
            .arg(classe.isNull() ? 0 : classe.toInt(), 4, 10, QLatin1Char('0'))
            .arg(nome.isEmpty() ? QStringLiteral("Sem grupo") : nome);
    };
    g.rotuloRodape = QStringLiteral("Subtotal");
    return g;
}

TelaEstoque MontarTelaEstoque(QDialog* tela, const DescricaoTelaEstoque& d, QFrame*& pnlHeader, QLabel*& lblTitulo,
                              QLabel*& lblSubtitulo, QPushButton*& btnFechar, QFrame*& pnlBody)
{
    // Tested before the dialog is touched, so a failure leaves it unchanged and the caller's
    // pointers unset.
    if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado())
        throw ErroSistema(d.semConexao);
    tela->setObjectName(QString::fromLatin1(d.nome));
    tela->setWindowTitle(d.legenda);
    tela->setWindowFlag(Qt::FramelessWindowHint);
    tela->resize(d.tamanho);
    TelaEstoque t;
    t.cabecalho = MontarCabecalhoTela(tela, QMargins(20, 12, 12, 12), d.titulo, d.subtitulo, pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(t.cabecalho);
    QObject::connect(btnFechar, &QPushButton::clicked, tela, &QDialog::reject);
    pnlBody = NovoPainel(tela, QStringLiteral("pnlBody"));
    auto* margem = new QVBoxLayout(pnlBody);
    margem->setContentsMargins(10, 10, 10, 10);
    QFrame* conteudo = NovoPainel(pnlBody, QStringLiteral("pnlConteudo"));
    margem->addWidget(conteudo);
    t.corpo = new QVBoxLayout(conteudo);
    t.corpo->setContentsMargins(d.margensCorpo);
    // The body takes the spare height; an action panel added to the root layout later lands below
    // it.
    t.cabecalho.raiz->addWidget(pnlBody, 1);
    return t;
}
