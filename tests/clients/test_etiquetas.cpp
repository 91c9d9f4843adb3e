// Label sheets and client lists: barcode labels (decoded back with
// zbarimg), simple price labels and their settings, mailing labels, the
// birthday list and the e-mail list, driven as a user drives them.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/relatorio/folhaetiquetas.h"
#include "core/relatorio/relatoriosaida.h"
#include "clients/etiquetas.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/capturaprevia.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace ApoioCadastro;

// Each slot runs against its own environment. A test fills the tables, queues its answers to the
// coming dialogs with Depois, in the order they will open, and then clicks, because the click runs
// the whole chain of warnings and previews. A sheet caught by CapturaPrevia::Guardar is then
// checked by the position of its texts or by decoding its bars.
class TestEtiquetas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void codigoEan13_data();
    void codigoEan13();
    void barrasLidasDeVolta();
    void etiquetasDeBarras();
    void etiquetasDeBarrasSemPreco();
    void repetirAPrimeira();
    void nenhumCodigo();
    void faixaNumerica();
    void simplesPadraoESemPreco();
    void ajusteDoArquivo_data();
    void ajusteDoArquivo();
    void code39ComCaracteresInvalidos();
    void telaDeAjuste();
    void malaDiretaPorMes();
    void malaDiretaAlturaZero();
    void malaDiretaEnderecoInteiro_data();
    void malaDiretaEnderecoInteiro();
    void aniversariantes();
    void mesInvalido();
    void emails();
    void previaComALegendaDaTela_data();
    void previaComALegendaDaTela();

private:
    // Held by pointer so that init can build it anew and cleanup can drop it around each test,
    // which keeps files, tables and recorded dialogs from one test out of the next.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Matches the whole text, not a part of it, and keeps page and item order, so first() is the
// earliest printed copy. The pointers lead into d, so the document must outlive the list and stay
// unchanged while it is used.
QList<const ItemPagina*> TextosDe(const DocumentoRelatorio& d, const QString& texto)
{
    QList<const ItemPagina*> r;
    for (const PaginaRelatorio& p : d.paginas)
        for (const ItemPagina& i : p.itens)
            if (i.tipo == ItemPagina::Texto && i.texto == texto)
                r.append(&i);
    return r;
}

// Puts the given lines in the settings file of the simple labels, where LerAjusteSimples finds
// them. It returns void because QVERIFY leaves the function with a plain return.
void EscreverAjuste(const QStringList& linhas)
{
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("etiqueta2.INI")));
    arq.DefinirLinhas(linhas);
    QVERIFY(arq.Salvar());
}

// DEPEN3 holds the day and DEPEN4 the month, both as two-digit text. Three clients fall in March
// (ANA and CARLA on the 2nd, BEATRIZ on the 15th) and DORA in April. The codes do not follow the
// birthdays, so a list left in code order would show up in the tests.
void ClientesAniversario()
{
    DiaSalao dia;
    dia.Cliente(1, QStringLiteral("BEATRIZ")).Cliente(2, QStringLiteral("ANA")).Cliente(3, QStringLiteral("CARLA"))
        .Cliente(4, QStringLiteral("DORA"));
    // The address is in lower case on purpose: malaDiretaPorMes expects it in capitals on the
    // label.
    Executar(QStringLiteral("UPDATE CLIENTES SET DEPEN3 = '15', DEPEN4 = '03', FAX = '9999-0001', ENDERECO = 'rua um', "
                            "CIDADE = 'campinas', ESTADO = 'sp', CEP = '13000-001' WHERE CODIGO = 1"));
    Executar(QStringLiteral("UPDATE CLIENTES SET DEPEN3 = '02', DEPEN4 = '03' WHERE CODIGO = 2"));
    // The blanks around the address are there for emails(), which expects them gone.
    Executar(QStringLiteral("UPDATE CLIENTES SET DEPEN3 = '02', DEPEN4 = '03', EMAIL = '  carla@ex.com ' WHERE CODIGO = 3"));
    Executar(QStringLiteral("UPDATE CLIENTES SET DEPEN3 = '10', DEPEN4 = '04', EMAIL = 'dora@ex.com' WHERE CODIGO = 4"));
}

} // namespace

// The fixed date shows through in the expectations: aniversariantes finds month 12 already filled
// in, and the proposed PDF name ends in 17-12-2026.
void TestEtiquetas::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void TestEtiquetas::cleanup() { FAmbiente.reset(); }

void TestEtiquetas::codigoEan13_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("ean");
    // The last digit is the check digit. With weights 1 and 3 in turn, the first twelve digits add
    // up to 89, and 1 more reaches the next ten, so 4006381333931 is valid and the same code
    // ending in 2 is not.
    QTest::newRow("valido") << "4006381333931" << true;
    QTest::newRow("com brancos") << " 4006381333931 " << true;
    QTest::newRow("digito errado") << "4006381333932" << false;
    QTest::newRow("12 digitos") << "400638133393" << false;
    QTest::newRow("14 digitos") << "40063813339310" << false;
    QTest::newRow("letra") << "400638133393A" << false;
}

void TestEtiquetas::codigoEan13()
{
    QFETCH(QString, codigo);
    QFETCH(bool, ean);
    QCOMPARE(CodigoEAN13(codigo), ean);
    // The symbol follows from the same check: a code that is not a valid EAN-13 is still
    // printable, as Code 93.
    QCOMPARE(TipoBarrasProduto(codigo), ean ? TipoBarras::Ean13 : TipoBarras::Code93);
}

void TestEtiquetas::barrasLidasDeVolta()
{
    FolhaEtiquetas f;
    f.colunas = {0, 300};
    f.quantidade = 2;
    f.alturaLinha = 120;
    // The callback gets the index of the label. Both labels use the same rectangle, and the
    // columns 300 apart keep the two symbols from covering each other, so each can be read on its
    // own.
    f.preencher = [](int i, ConteudoEtiqueta& c) {
        c.barras.append({i == 0 ? TipoBarras::Code39 : TipoBarras::Code93, i == 0 ? "000123" : "SH-01", QRectF(10, 10, 200, 60)});
    };
    QCOMPARE(CapturaPrevia::DecodificarBarras(f.Documento()),
             (QStringList{QStringLiteral("CODE-39:000123"), QStringLiteral("CODE-93:SH-01")}));
}

// Only rows 1, 3, 5 and 7 are filled in, so one run covers an exact code, a code found after
// dropping its zeros, an unknown code and an EAN-13, with empty rows between them.
void TestEtiquetas::etiquetasDeBarras()
{
    DiaSalao().Produto(QStringLiteral("0789"), QStringLiteral("ESMALTE VERMELHO"), "12.5")
        .Produto(QStringLiteral("123"), QStringLiteral("BASE"), "8")
        .Produto(QStringLiteral("4006381333931"), QStringLiteral("SHAMPOO"), "25");
    TFormEtiqueta5 tela;
    Digitar(tela.LinhaEtiqueta(1), QStringLiteral("0789"));   // exact code, zeros kept
    Digitar(tela.LinhaEtiqueta(3), QStringLiteral("00123"));  // only the plain form exists
    Digitar(tela.LinhaEtiqueta(5), QStringLiteral("NAOEXISTE"));
    Digitar(tela.LinhaEtiqueta(7), QStringLiteral("4006381333931"));
    DocumentoRelatorio doc;
    // This step must be queued before the preview's, since the warning opens first. The two
    // records counted below are this warning and the preview.
    FAmbiente->Dialogos->Depois([](QDialog&) { return 0; }); // the warning about the missing code
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.BitBtn2);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().texto,
             QStringLiteral("Alguns códigos não foram encontrados e não serão impressos."));
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 2);
    // The field itself is rewritten with the code as stored, so 00123 becomes 123, and the decoded
    // bars carry 123 too.
    QCOMPARE(tela.LinhaEtiqueta(3)->text(), QStringLiteral("123"));
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(doc.paginas.size(), 1);
    // One filled row of the screen gives five labels across the sheet. The text joins the code and
    // the price with two spaces, and 12.5 prints as 12,50.
    QCOMPARE(TextosDe(doc, QStringLiteral("0789  R$ 12,50")).size(), 5);
    QCOMPARE(TextosDe(doc, QStringLiteral("ESMALTE VERMELHO")).size(), 5);
    QCOMPARE(TextosDe(doc, QStringLiteral("4006381333931  R$ 25,00")).size(), 5);
    // Three rows of five: the sheet's first three rows, 19,8 mm apart.
    QCOMPARE(TextosDe(doc, QStringLiteral("BASE")).first()->ret.top() - TextosDe(doc, QStringLiteral("ESMALTE VERMELHO")).first()->ret.top(),
             19.8 * PixelsPorMm);
    // zbarimg reports each distinct symbol once.
    QCOMPARE(CapturaPrevia::DecodificarBarras(doc),
             (QStringList{"CODE-93:0789", "CODE-93:123", "EAN-13:4006381333931"}));
}

void TestEtiquetas::etiquetasDeBarrasSemPreco()
{
    DiaSalao().Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO"), "25");
    TFormEtiqueta5 tela;
    // The window has to be visible for the Return key further down: QDialog only clicks its
    // default button while that button is shown.
    PassosDialogos::Mostrar(tela);
    Digitar(tela.LinhaEtiqueta(1), QStringLiteral("sh01"));
    // Typed letters turn into capitals in the field, so sh01 finds the product stored as SH01.
    QCOMPARE(tela.LinhaEtiqueta(1)->text(), QStringLiteral("SH01"));
    tela.CheckBox1->setChecked(true);
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    QTest::keyClick(tela.LinhaEtiqueta(1), Qt::Key_Return); // the default button
    // With the box checked the text is the bare code; with a price it would read SH01 followed by
    // the amount and this exact match would find nothing.
    QCOMPARE(TextosDe(doc, QStringLiteral("SH01")).size(), 5);
    // Rows are numbered from 1 to 15, and a number past the end throws instead of returning a null
    // field.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, tela.LinhaEtiqueta(16));
}

void TestEtiquetas::repetirAPrimeira()
{
    DiaSalao().Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO"), "25");
    TFormEtiqueta5 tela;
    // Row 1 is the source of the copy, so with it empty the button only shows a message.
    Clicar(tela.SpeedButton2);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Informe ou selecione o produto da primeira linha.")});
    Digitar(tela.LinhaEtiqueta(1), QStringLiteral("SH01"));
    Clicar(tela.SpeedButton2);
    for (int i = 1; i <= 15; ++i)
        QCOMPARE(tela.LinhaEtiqueta(i)->text(), QStringLiteral("SH01"));
    // There is one entry for each filled row of the screen, 15 here, not one for each label
    // printed.
    QCOMPARE(tela.MontarEtiquetas().size(), 15);
}

// Two different refusals are told apart: no code typed at all, and codes typed of which none
// exists. In the second case the general message comes alone, without the warning about some
// missing codes.
void TestEtiquetas::nenhumCodigo()
{
    TFormEtiqueta5 tela;
    Clicar(tela.BitBtn2);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível gerar as etiquetas.\nInforme pelo menos um código de produto.")});
    Digitar(tela.LinhaEtiqueta(2), QStringLiteral("X"));
    // Without this the first message would still be in the list and the comparison below would see
    // two.
    FAmbiente->Dialogos->Limpar();
    Clicar(tela.BitBtn2);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível gerar as etiquetas.\nNenhum dos produtos informados foi localizado.")});
    QVERIFY(tela.result() != QDialog::Accepted);
}

// Codes are stored with and without leading zeros and added out of order, so the range has to work
// on their numeric value. From 12 to 20, the codes 9 and 21 fall outside and A1 is no number;
// compared as text, 000012 would sort before the typed 12.
void TestEtiquetas::faixaNumerica()
{
    DiaSalao dia;
    for (const char* c : {"15", "000012", "20", "21", "9", "000013", "14", "16", "A1"})
        dia.Produto(QString::fromLatin1(c), QStringLiteral("PRODUTO ") + QString::fromLatin1(c) + QStringLiteral(" DE NOME LONGO"), "10");
    TFormEtiqsimples tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.Edit1, QStringLiteral("12"));
    // Leaving the field is what pads the code to six digits, so the Tab key is part of the test.
    QTest::keyClick(tela.Edit1, Qt::Key_Tab);
    QCOMPARE(tela.Edit1->text(), QStringLiteral("000012"));
    Digitar(tela.Edit2, QStringLiteral("20"));
    QTest::keyClick(tela.Edit2, Qt::Key_Tab);
    QCOMPARE(tela.Edit2->text(), QStringLiteral("000020"));
    QStringList codigos;
    for (const auto& p : Etiquetas::ProdutosNaFaixa(Conexao(), tela.Edit1->text(), tela.Edit2->text()))
        codigos << p.codigo;
    // The order is by number, and each code comes back as stored: 000013 is followed by 14, not by
    // 000014.
    QCOMPARE(codigos, (QStringList{"000012", "000013", "14", "15", "16", "20"}));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.BitBtn2);
    // Six products: five in the first row, one in the second.
    const auto nomes = TextosDe(doc, QStringLiteral("PRODUTO 000012 "));
    QCOMPARE(nomes.size(), 1);
    // Names are cut at 15 characters, which is why the searched texts end in a blank or in the
    // middle of a word. The difference of 80 is the row height used when no settings file gives
    // another.
    QCOMPARE(TextosDe(doc, QStringLiteral("PRODUTO 20 DE N")).first()->ret.top() - nomes.first()->ret.top(), 80.0);
    const QStringList lidos = CapturaPrevia::DecodificarBarras(doc);
    QVERIFY(lidos.contains(QStringLiteral("CODE-39:000012")));
    QVERIFY(lidos.contains(QStringLiteral("CODE-39:20")));
    // Six distinct codes give six symbols, so none was lost and none printed for a product outside
    // the range.
    QCOMPARE(lidos.size(), 6);
}

void TestEtiquetas::simplesPadraoESemPreco()
{
    // Product 1 has a null price, which must print as R$ 0,00 and not as an empty text.
    DiaSalao().Produto(QStringLiteral("1"), QStringLiteral("A"), QVariant()).Produto(QStringLiteral("2"), QStringLiteral("B"), "3.5");
    const FolhaEtiquetas f = Etiquetas::FolhaSimples(Etiquetas::ProdutosNaFaixa(Conexao(), "1", "2"), Etiquetas::LerAjusteSimples(), true);
    const DocumentoRelatorio d = f.Documento();
    QCOMPARE(TextosDe(d, QStringLiteral("R$ 0,00")).size(), 1);
    QCOMPARE(TextosDe(d, QStringLiteral("R$ 3,50")).size(), 1);
    const double esquerda = 10 * PixelsPorMm;
    // The first column starts 1 pixel and the second 150 pixels from the 10 mm left margin; 150 is
    // the default second position that ajusteDoArquivo also expects.
    QCOMPARE(TextosDe(d, QStringLiteral("A")).first()->ret.left(), esquerda + 1);
    QCOMPARE(TextosDe(d, QStringLiteral("B")).first()->ret.left(), esquerda + 150);
    QCOMPARE(TextosDe(d, QStringLiteral("A")).first()->ret.top(), 12 * PixelsPorMm + 10);
    // The sheet is US Letter, 215.9 by 279.4 mm, not A4.
    QCOMPARE(d.folha.tamanho, QSizeF(215.9, 279.4) * PixelsPorMm);
}

void TestEtiquetas::ajusteDoArquivo_data()
{
    // The first line of the file is the row height and the third is the position of the second
    // column.
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<double>("altura");
    QTest::addColumn<double>("posicao2");
    QTest::newRow("70") << QStringList{"70", "4", "109"} << 70.0 << 109.0;
    // Numbers that are not positive are refused one by one: 0 gives the default height of 80 and
    // -5 the default position of 150, as do text and a missing third line in the next row.
    QTest::newRow("zero e negativo") << QStringList{"0", "4", "-5"} << 80.0 << 150.0;
    QTest::newRow("texto") << QStringList{"abc", "x"} << 80.0 << 150.0;
}

void TestEtiquetas::ajusteDoArquivo()
{
    QFETCH(QStringList, linhas);
    QFETCH(double, altura);
    QFETCH(double, posicao2);
    EscreverAjuste(linhas);
    const Etiquetas::AjusteSimples a = Etiquetas::LerAjusteSimples();
    QCOMPARE(a.alturaLinha, altura);
    QCOMPARE(a.posicoes.at(1), posicao2);
    QCOMPARE(a.topoMm, 12.0);
    // 50 labels always come out on a finite number of pages.
    QList<Etiquetas::Produto> produtos;
    for (int i = 0; i < 50; ++i)
        produtos.append({QString::number(i), QStringLiteral("P"), QStringLiteral("1")});
    // A row height of 0 taken as it stands would never move down the page. The limit of 10 pages
    // shows that the height in use lets the 50 labels advance.
    QVERIFY(Etiquetas::FolhaSimples(produtos, a, false).Documento().paginas.size() <= 10);
}

void TestEtiquetas::code39ComCaracteresInvalidos()
{
    // Code 39 has capitals, digits and a few signs, among them the blank, the hyphen and the
    // dollar. Small letters and accented ones are outside it.
    QVERIFY(CodificavelCode39(QStringLiteral("AB-12 $")));
    QVERIFY(!CodificavelCode39(QStringLiteral("ab12")));
    QVERIFY(!CodificavelCode39(QStringLiteral("AÇ")));
    const DocumentoRelatorio d =
        Etiquetas::FolhaSimples({{QStringLiteral("aç1"), QStringLiteral("X"), QStringLiteral("1")}}, {}, false).Documento();
    // The label still comes out with its code between asterisks, but no bar is drawn, so there is
    // no symbol that would read as something else.
    QCOMPARE(TextosDe(d, QStringLiteral("*aç1*")).size(), 1);
    QVERIFY(d.paginas.first().Itens(Banda::Detalhe, ItemPagina::Retangulo).isEmpty());
}

void TestEtiquetas::telaDeAjuste()
{
    {
        // With no settings file yet, the fields show the defaults. The inner block closes this
        // window before the file is read and a second window is opened.
        TFormAjuEti2 tela;
        QStringList valores;
        for (QLineEdit* e : tela.Campos)
            valores << e->text();
        QCOMPARE(valores, Etiquetas::PadraoAjusteTela());
        Digitar(tela.Campos.at(0), QStringLiteral(" 70 "));
        Clicar(tela.BitBtn1);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
    }
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("etiqueta2.INI")));
    QVERIFY(arq.Carregar());
    // The blanks typed around 70 are gone, and the other eight fields are saved with the values
    // they were showing.
    QCOMPARE(arq.Linhas(), (QStringList{"70", "4", "109", "213", "322", "428", "534", "640", "12"}));
    QCOMPARE(Etiquetas::LerAjusteSimples().alturaLinha, 70.0);
    TFormAjuEti2 tela;
    QCOMPARE(tela.Campos.at(0)->text(), QStringLiteral("70"));
    // This brings back the screen's own default height, 57. It is not the 80 that LerAjusteSimples
    // falls back on when the file has no usable height.
    Clicar(tela.BitBtn3);
    QCOMPARE(tela.Campos.at(0)->text(), QStringLiteral("57"));
}

void TestEtiquetas::malaDiretaPorMes()
{
    ClientesAniversario();
    TFormMalaDir tela;
    QCOMPARE(tela.Edit1->text(), QStringLiteral("100"));
    // Entry 1 of the list selects by birthday month and entry 2, used further down, by client
    // code; Edit2 holds the value for either.
    tela.ComboBox1->setCurrentIndex(1);
    // The timer's handler is called directly, so the caption is up to date without waiting for the
    // timer to fire.
    tela.Timer1Timer();
    QCOMPARE(tela.Label5->text(), QStringLiteral("Aniversariante do mes "));
    Digitar(tela.Edit2, QStringLiteral("3")); // months are stored as "03"
    QCOMPARE(tela.Enderecos().size(), 3);
    tela.ComboBox1->setCurrentIndex(2);
    Digitar(tela.Edit2, QStringLiteral("1"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.BitBtn1);
    const QStringList t = CapturaPrevia::Textos(doc);
    // The label has four texts: name, street, city with state, and postal code. Lower case in the
    // table comes out in capitals, and two blanks part city and state.
    QCOMPARE(t, (QStringList{"BEATRIZ", "RUA UM", "CAMPINAS  SP", "13000-001"}));
}

void TestEtiquetas::malaDiretaAlturaZero()
{
    DiaSalao dia;
    for (int i = 1; i <= 7; ++i)
        dia.Cliente(i, QStringLiteral("CLIENTE %1").arg(i));
    TFormMalaDir tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.Edit1, QStringLiteral("0"));
    // The height is written to the file when the field loses focus, before anything is printed.
    QTest::keyClick(tela.Edit1, Qt::Key_Tab);
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("EtiHist.INI")));
    QVERIFY(arq.Carregar());
    QCOMPARE(arq.Linha(1), QStringLiteral("0")); // accepted and saved
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.BitBtn1);
    // Seven labels: rows of three, the default height standing in for 0.
    const auto c1 = TextosDe(doc, QStringLiteral("CLIENTE 1")).first();
    const auto c4 = TextosDe(doc, QStringLiteral("CLIENTE 4")).first();
    const auto c7 = TextosDe(doc, QStringLiteral("CLIENTE 7")).first();
    // With three columns, client 4 opens the second row and client 7 the third, so they lie 100
    // and 200 pixels below client 1. Rows of height 0 would have put all three at the same place.
    QCOMPARE(c4->ret.top() - c1->ret.top(), 100.0);
    QCOMPARE(c7->ret.top() - c1->ret.top(), 200.0);
    QCOMPARE(c7->ret.left(), c1->ret.left());
    QCOMPARE(TextosDe(doc, QStringLiteral("CLIENTE 2")).first()->ret.left() - c1->ret.left(), 240.0);
}

// A long street keeps its house number: every text of the label printed
// whole within its row (wrapped into the spare line, or smaller), none over
// another.
void TestEtiquetas::malaDiretaEnderecoInteiro_data()
{
    QTest::addColumn<QString>("altura");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("cidade");
    // Too wide for one line of a label, with the house number at the very end, where a cut would
    // lose it.
    const QString longo = QStringLiteral("AVENIDA PROFESSORA MARIA JOSE BARONE FERNANDE 1250");
    QTest::newRow("rua longa") << "100" << "MARIA DA SILVA" << longo << "CAMPINAS";
    QTest::newRow("tudo longo") << "100" << "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA" << longo
                                << "SANTA BARBARA DOESTE";
    // At 72 pixels there is less height for wrapping than at 100 while two texts are long. The
    // last row is the plain case, where nothing needs fitting.
    QTest::newRow("linha baixa") << "72" << "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA" << longo << "CAMPINAS";
    QTest::newRow("curto") << "100" << "ANA" << "RUA UM, 5" << "CAMPINAS";
}

void TestEtiquetas::malaDiretaEnderecoInteiro()
{
    QFETCH(QString, altura);
    QFETCH(QString, nome);
    QFETCH(QString, endereco);
    QFETCH(QString, cidade);
    DiaSalao().Cliente(1, nome);
    Executar(QStringLiteral("UPDATE CLIENTES SET ENDERECO = ?, CIDADE = ?, ESTADO = 'SP', CEP = '13456-789' WHERE CODIGO = 1"),
             {endereco, cidade});
    TFormMalaDir tela;
    PassosDialogos::Mostrar(tela);
    tela.Edit1->selectAll();
    Digitar(tela.Edit1, altura);
    QTest::keyClick(tela.Edit1, Qt::Key_Tab);
    // Selecting by code 1 leaves a single label on the page, so all items found there belong to it
    // and can be measured together.
    tela.ComboBox1->setCurrentIndex(2);
    tela.Timer1Timer();
    tela.Edit2->selectAll();
    Digitar(tela.Edit2, QStringLiteral("1"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.BitBtn1);
    QCOMPARE(doc.paginas.size(), 1);
    const QList<ItemPagina>& itens = doc.paginas.first().itens;
    QStringList textos;
    // The starting values are beyond any real position, so the first item sets both ends and the
    // loop leaves the top and bottom of the whole label.
    double topo = 1e9, base = 0;
    for (const ItemPagina& i : itens) {
        SaidaRelatorio::TextoComposto t;
        QVERIFY(SaidaRelatorio::ComporTexto(i, t));
        // A text shortened with an ellipsis would still fit its box, so this is checked apart from
        // the width below.
        QVERIFY2(!t.reticencias, qPrintable(i.texto));
        QVERIFY2(LarguraTextoRelatorio(i.fonte, i.texto) <= i.ret.width() + 0.5, qPrintable(i.texto));
        textos << i.texto;
        topo = std::min(topo, i.ret.top());
        base = std::max(base, i.ret.bottom());
    }
    // A wrapped street is two items on the page. Joining them with a blank puts back the one lost
    // at the break, so the full address can be searched for.
    const QString todo = textos.join(QLatin1Char(' '));
    for (const QString& inteiro : {nome, endereco, cidade + QStringLiteral("  SP"), QStringLiteral("13456-789")})
        QVERIFY2(todo.contains(inteiro), qPrintable(todo));
    // Within the row: the first line 8 pixels below its top.
    QVERIFY2(base - (topo - 8) <= altura.toDouble() + 0.5, qPrintable(QString::number(base - topo)));
    // Each pair is compared once. Boxes that do not meet give an invalid intersection;
    // neighbouring lines may share less than half a pixel, which allows for rounding.
    for (qsizetype a = 0; a < itens.size(); ++a)
        for (qsizetype b = a + 1; b < itens.size(); ++b)
            QVERIFY(!itens.at(a).ret.intersected(itens.at(b).ret).isValid()
                    || itens.at(a).ret.intersected(itens.at(b).ret).height() < 0.5);
}

void TestEtiquetas::aniversariantes()
{
    ClientesAniversario();
    TFormAniv tela;
    QCOMPARE(tela.edtMes->text(), QStringLiteral("12"));
    Digitar(tela.edtMes, QStringLiteral("3"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    QTest::keyClick(tela.edtMes, Qt::Key_Return);
    // Printing with the Return key also rewrites the month as two digits, the form in which the
    // table keeps it.
    QCOMPARE(tela.edtMes->text(), QStringLiteral("03"));
    const QStringList t = CapturaPrevia::Textos(doc);
    QVERIFY(t.contains(QStringLiteral("Mes: 03 - Marco")));
    QVERIFY(t.contains(QStringLiteral("3 cliente(s)")));
    const int ana = t.indexOf(QStringLiteral("ANA")), carla = t.indexOf(QStringLiteral("CARLA")),
              beatriz = t.indexOf(QStringLiteral("BEATRIZ"));
    // The list goes by day, not by client code: ANA and CARLA on the 2nd come before BEATRIZ on
    // the 15th, although she has code 1.
    QVERIFY(ana < carla && carla < beatriz);
    QVERIFY(t.contains(QStringLiteral("15/03")));
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("3 aniversariante(s) localizado(s)."));
    QCOMPARE(TFormAniv::TextoMes(13), QStringLiteral("Mes invalido"));
}

void TestEtiquetas::mesInvalido()
{
    TFormAniv tela;
    Digitar(tela.edtMes, QStringLiteral("13"));
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Informe um mes valido entre 01 e 12.")});
    // July is a valid month without clients, so this reaches the second message, past the check
    // that refused 13.
    Digitar(tela.edtMes, QStringLiteral("7"));
    FAmbiente->Dialogos->Limpar();
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Nenhum aniversariante encontrado para o mes informado.")});
    // After a run that found nothing the button must work again, or the user could not try another
    // month.
    QVERIFY(tela.btnImprimir->isEnabled());
}

void TestEtiquetas::emails()
{
    ClientesAniversario();
    TFormEmails tela;
    Clicar(tela.btnVisualizar);
    QStringList linhas = tela.Memo1->toPlainText().split(QLatin1Char('\n'));
    // Sorted because the order of the addresses is not part of what is checked.
    linhas.sort();
    // Clients without an address add no line, and each address is trimmed and ends in a comma,
    // ready to be pasted into a list of recipients.
    QCOMPARE(linhas, (QStringList{"carla@ex.com,", "dora@ex.com,"}));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("ATENÇÃO"));
}

void TestEtiquetas::previaComALegendaDaTela_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("titulo");
    // An empty name marks a sheet whose preview is only captured; the test takes its other path
    // for it.
    QTest::addColumn<QString>("proposto");
    QTest::newRow("barras") << "TFormEtiqueta5" << "Etiquetas com código de barras"
                            << "Etiquetas com código de barras 17-12-2026.pdf";
    // These sheets are not saved from their preview.
    QTest::newRow("simples") << "TFormEtiqsimples" << ".: Etiquetas Simples" << "";
    QTest::newRow("mala direta") << "TFormMalaDir" << ".: Mala Direta - Etiquetas Endereços :." << "";
}

// The preview of a label sheet is titled with the caption of the screen
// that printed it, and proposes that caption as the file name where it
// saves: never the screen's internal name.
void TestEtiquetas::previaComALegendaDaTela()
{
    QFETCH(QString, tela);
    QFETCH(QString, titulo);
    QFETCH(QString, proposto);
    ClientesAniversario();
    DiaSalao().Produto(QStringLiteral("000012"), QStringLiteral("ESMALTE"), "12.5");
    QString nome;
    DocumentoRelatorio doc;
    if (proposto.isEmpty()) {
        FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    } else {
        // The file dialog opens from within the preview, so the request to save is queued first
        // and the step that reads the proposed name second.
        FAmbiente->Dialogos->Depois(CapturaPrevia::PedirSalvar());
        FAmbiente->Dialogos->Depois(CapturaPrevia::NomeProposto(nome));
    }
    QString legenda;
    if (tela == QLatin1String("TFormEtiqueta5")) {
        TFormEtiqueta5 f;
        // Copied while the window exists, since it is destroyed at the end of its branch and the
        // comparison comes after.
        legenda = f.windowTitle();
        Digitar(f.LinhaEtiqueta(1), QStringLiteral("000012"));
        Clicar(f.BitBtn2);
    } else if (tela == QLatin1String("TFormEtiqsimples")) {
        TFormEtiqsimples f;
        legenda = f.windowTitle();
        // Both ends of the range are the same, so only product 000012 is printed. The fields are
        // not left with Tab here, so the range works from the values as typed.
        Digitar(f.Edit1, QStringLiteral("12"));
        Digitar(f.Edit2, QStringLiteral("12"));
        Clicar(f.BitBtn2);
    } else {
        TFormMalaDir f;
        legenda = f.windowTitle();
        Clicar(f.BitBtn1);
    }
    QCOMPARE(legenda, titulo);
    const auto registros = FAmbiente->Dialogos->Registros();
    // The exact count also shows that no warning came up on the way: one record for the preview,
    // plus one for the file dialog where the sheet is saved.
    QCOMPARE(registros.size(), proposto.isEmpty() ? 1 : 2);
    QCOMPARE(registros.at(0).classe, QStringLiteral("TFormPreviaRelatorio"));
    QCOMPARE(registros.at(0).titulo, titulo);
    if (proposto.isEmpty()) {
        QVERIFY(!doc.paginas.isEmpty());
        // The title is kept in the document itself as well as on the preview window. It is checked
        // only here, because doc is not filled when the save steps are queued.
        QCOMPARE(doc.folha.titulo, titulo);
    } else {
        QCOMPARE(registros.at(1).classe, QStringLiteral("QFileDialog"));
        QCOMPARE(nome, proposto);
    }
}

// Supplies main with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEtiquetas)
#include "test_etiquetas.moc"
