// Display faults a first day at the counter showed, each checked where it
// happened: a window that grows with a long name, an entry row that moves
// with the item's description, the cash screen's opening amount, texts that
// cannot be read against their background, relative font sizes taken from
// pixel-sized fonts, a report grid that opens scrolled sideways. The
// program's own application font (pixel-sized) is in use, as at start-up.
#include "core/ui/biblioteca.h"
#include "core/ui/coresjanela.h"
#include "system/formprincipal.h"
#include "core/aplicacao/inicio.h"
#include "core/base/sessao.h"
#include "finance/formcaddupx.h"
#include "finance/formficmovx.h"
#include "finance/relperiodox.h"
#include "counter/formabrfec.h"
#include "counter/formbalcao.h"
#include "registrations/buscas.h"
#include "registrations/formcliente.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/inspecaotela.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ApoioCadastro;
using namespace ApoioConsulta;

namespace {

const QDate Hoje(2026, 12, 17);

void Mostrar(QWidget& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
}

// Every label of a panel has its text readable on the panel's colour.
void ConferirRotulosSobre(QWidget* painel)
{
    const QColor fundo = painel->palette().color(painel->backgroundRole());
    for (QLabel* l : painel->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const QColor texto = l->palette().color(QPalette::Active, l->foregroundRole());
        const double contraste = InspecaoTela::Contraste(texto, fundo);
        QVERIFY2(contraste >= 3.0, qPrintable(QStringLiteral("%1: %2 sobre %3 (%4)")
                                                  .arg(InspecaoTela::NomeControle(l), texto.name(), fundo.name())
                                                  .arg(contraste)));
    }
}

} // namespace

class TestExibicao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PrepararAplicacao(*qApp); }
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("GERENTE"));
        DiaSalao().Padrao();
        ReiniciarCoresJanela();
        TFormPrincipal principal;
        principal.LembrarBackup = false;
        principal.CarregarTema();
        // No relative size may be taken from a pixel-sized font.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size <= 0")));
    }
    void cleanup() { FAmbiente.reset(); }

    void clienteComNomeLongoNaoAlargaATela();
    void linhaDeLancamentoNaoSeMove();
    void caixaAbertoMostraSeuValorInicial();
    void statusDoTituloLegivel();
    void cabecalhosDasBuscasLegiveisSemCores_data();
    void cabecalhosDasBuscasLegiveisSemCores();
    void telasSemTamanhoDeFonteInvalido_data();
    void telasSemTamanhoDeFonteInvalido();
    void titulosPorPeriodoAbreSemRolagem();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestExibicao::clienteComNomeLongoNaoAlargaATela()
{
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (900, 900, ?)"),
             {QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")}); // 40 characters
    TFormCliente f;
    Mostrar(f);
    const int largura = f.width();
    QVERIFY(largura <= 1000);
    // Open the long name, then a short one: the window keeps its width.
    const int linha = f.Lista()->LinhaDoId(900);
    QVERIFY(linha >= 0);
    AbrirLinha(f.gridClientes, linha);
    QCOMPARE(f.edNome->text().size(), 40);
    QCoreApplication::processEvents();
    QCOMPARE(f.width(), largura);
    QVERIFY(f.minimumSizeHint().width() <= largura);
}

void TestExibicao::linhaDeLancamentoNaoSeMove()
{
    TFormBalcao f;
    Mostrar(f);
    const auto posicoes = [&] {
        QList<QRect> r;
        for (QWidget* w : QList<QWidget*>{f.edCodigo, f.btnPesquisarProduto, f.btnPesquisarKit, f.edProfissional,
                                          f.edQuantidade, f.edPreco, f.btnAdicionarItem, f.lblDescricaoItem})
            r << QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
        return r;
    };
    f.lblDescricaoItem->setText(QStringLiteral("X"));
    QCoreApplication::processEvents();
    const QList<QRect> antes = posicoes();
    f.lblDescricaoItem->setText(QStringLiteral("HIDRATACAO COMPLETA COM MASSAGEM CAPILAR E ESCOVA MODELADA LONGA"));
    QCoreApplication::processEvents();
    QCOMPARE(posicoes(), antes);
}

void TestExibicao::caixaAbertoMostraSeuValorInicial()
{
    // The typical day has register 7 open with 0,00; register 8 opens with 100,00.
    Executar(QStringLiteral("UPDATE CONTDATA SET ABERTURA = 100 WHERE CAIXA = 7"));
    TFormAbrFec f;
    Mostrar(f);
    QCOMPARE(f.lblValorAbertura->text(), QStringLiteral("Valor inicial: R$ 100,00"));
    QCOMPARE(f.edValor->text(), QStringLiteral("100,00"));
    QVERIFY(!f.edValor->isEnabled());
}

void TestExibicao::statusDoTituloLegivel()
{
    TFormCadDupX f;
    Mostrar(f);
    // The status text stands on a band of its own, whose colour is the one
    // the text is meant for (not the body's border colour).
    QWidget* faixa = f.lblStatus->parentWidget();
    QVERIFY(faixa != f.pnlEditor);
    QCOMPARE(faixa->styleSheet().contains(CorParaQColor(TemaCorFundo).name()), true);
    const QColor texto = f.lblStatus->palette().color(QPalette::WindowText);
    QVERIFY2(InspecaoTela::Contraste(texto, CorParaQColor(TemaCorFundo)) >= 3.0, qPrintable(texto.name()));
}

void TestExibicao::cabecalhosDasBuscasLegiveisSemCores_data()
{
    QTest::addColumn<QString>("busca");
    QTest::newRow("composicoes") << "TFormLcKit";
    QTest::newRow("fornecedores") << "TFormBuscaFor";
    QTest::newRow("titulos a pagar") << "TFormBusDupX";
}

void TestExibicao::cabecalhosDasBuscasLegiveisSemCores()
{
    QFETCH(QString, busca);
    std::unique_ptr<DialogoBusca> d;
    if (busca == QLatin1String("TFormLcKit"))
        d = std::make_unique<TFormLcKit>();
    else if (busca == QLatin1String("TFormBuscaFor"))
        d = std::make_unique<TFormBuscaFor>();
    else
        d = std::make_unique<TFormBusDupX>();
    Mostrar(*d);
    ConferirRotulosSobre(d->pnlHeader);
}

void TestExibicao::telasSemTamanhoDeFonteInvalido_data()
{
    QTest::addColumn<QString>("tela");
    QTest::newRow("titulo a pagar") << "TFormCadDupX";
    QTest::newRow("ficha do fornecedor") << "TFormFicMovX";
    QTest::newRow("titulos por periodo") << "TFormRelPeriodoX";
}

void TestExibicao::telasSemTamanhoDeFonteInvalido()
{
    QFETCH(QString, tela);
    std::unique_ptr<QDialog> d;
    if (tela == QLatin1String("TFormCadDupX"))
        d = std::make_unique<TFormCadDupX>();
    else if (tela == QLatin1String("TFormFicMovX"))
        d = std::make_unique<TFormFicMovX>();
    else
        d = std::make_unique<TFormRelPeriodoX>();
    Mostrar(*d);
    // Relative sizes grew from the pixel-sized font instead of failing.
    for (QLabel* l : d->findChildren<QLabel*>())
        QVERIFY(l->font().pixelSize() > 0 || l->font().pointSizeF() > 0);
}

void TestExibicao::titulosPorPeriodoAbreSemRolagem()
{
    TFormRelPeriodoX f;
    Mostrar(f);
    QTableView* grade = f.findChild<QTableView*>(QStringLiteral("gridTitulos"));
    QVERIFY(grade);
    QCOMPARE(grade->horizontalScrollBar()->value(), 0);
    // The first column's title is shown whole from the left edge, and no
    // date, code or amount column cuts its title.
    QHeaderView* cabecalho = grade->horizontalHeader();
    QCOMPARE(cabecalho->sectionViewportPosition(0), 0);
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
        if (titulo == QLatin1String("FORNECEDOR") || titulo == QLatin1String("TIPO DE BAIXA"))
            continue; // text columns take the room left
        QVERIFY2(cabecalho->sectionSize(c) >= cabecalho->fontMetrics().horizontalAdvance(titulo), qPrintable(titulo));
    }
}

QTEST_MAIN(TestExibicao)
#include "test_exibicao.moc"
