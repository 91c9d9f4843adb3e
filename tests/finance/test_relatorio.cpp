/*
 * Checks the payables-by-period report from its rows to its printed, saved and previewed forms,
 * and the filter window that opens it. Sample titles are loaded into a DadosRelatorio, a
 * configured report form lays them out as pages of named items, and the tests read those items or
 * read the written files back with pdftotext, pdfinfo, pdffonts, pdftoppm and unzip. The filter
 * tests load a test database instead and drive the window with keys and clicks, while queued
 * handlers answer the dialogs it opens. The clock, the print hook and the supplier search are
 * shared by the whole process, so they are reset around each test.
 */
#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatorio.h"
#include "core/base/relogio.h"
#include "finance/relperiodox.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One payable title as the list query gives it.
struct Titulo {
    // Member order matters: the sample lists fill this struct by position.
    QString duplicata;
    int codigo = 0;
    QString fornecedor;
    QDate emissao;
    QDate vencimento;
    QDate baixa;
    // A null here is a title without an amount; it has to print and add as 0,00.
    QVariant valor; // NUMERIC text as the driver gives it, or null
    QVariant juros;
    QString tipo = QStringLiteral("Sem tipo");
};

// Adicionar receives its values by position, so this order and the one in Preencher must change
// together.
const QStringList CamposTitulos = {QStringLiteral("ID"),       QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"),
                                   QStringLiteral("FORNECEDOR"), QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"),
                                   QStringLiteral("BAIXA"),    QStringLiteral("VALOR"),     QStringLiteral("JUROS"),
                                   QStringLiteral("TOTAL_GERAL"), QStringLiteral("TIPO"),   QStringLiteral("TIPO_NOME")};

// An empty date becomes a null that still has the date type, so the field can be told from a text
// field even when it holds nothing.
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Loads titles as if the list query had answered them: ids count from 1 and TOTAL_GERAL is worked
// out here, as in 250.25 + 10 = 260.25. TIPO stays 0, since only its name is printed.
void Preencher(DadosRelatorio& dados, const QList<Titulo>& titulos)
{
    dados.Abrir(CamposTitulos);
    int id = 0;
    for (const Titulo& t : titulos) {
        // A null amount counts as zero in this sum, so NF-102 with null and 5.0000 totals 5.00.
        const Dinheiro total = Dinheiro::DeVariant(t.valor) + Dinheiro::DeVariant(t.juros);
        dados.Adicionar({++id, t.duplicata, t.codigo, t.fornecedor, Data(t.emissao), Data(t.vencimento), Data(t.baixa),
                         t.valor, t.juros, total.ParaTexto(), 0, t.tipo});
    }
}

// The three due dates by which the sample titles are grouped. The rows are listed in this order,
// so equal dates stand next to each other.
const QDate D1(2026, 12, 10);
const QDate D2(2026, 12, 15);
const QDate D3(2026, 12, 20);

// Three due dates: two titles, one title (with nulls), two titles.
QList<Titulo> TitulosPequenos()
{
    return {
        {"NF-100", 1, "Distribuidora Bela Pele", QDate(2026, 11, 20), D1, {}, "1500.5000", "0", "Sem tipo"},
        {"NF-101", 2, "Cosméticos Aurora", QDate(2026, 11, 21), D1, {}, "250.2500", "10.0000", "Sem tipo"},
        {"NF-102", 0, "Fornecedor não informado", QDate(), D2, {}, QVariant(), "5.0000", "Sem tipo"},
        {"NF-103", 1, "Distribuidora Bela Pele", QDate(2026, 12, 1), D3, QDate(2026, 12, 16), "1000", "0", "Dinheiro"},
        {"NF-104", 3, "Lavanderia Central", QDate(2026, 12, 2), D3, {}, "89.9000", "1.1000", "Sem tipo"},
    };
}

QList<Titulo> TitulosMuitos(int noPrimeiro, int noSegundo)
{
    QList<Titulo> r;
    for (int i = 0; i < noPrimeiro; ++i)
        r.append({QStringLiteral("A-%1").arg(i + 1, 3, 10, QLatin1Char('0')), 1, "Distribuidora Bela Pele",
                  QDate(2026, 11, 1), D1, {}, "10.0000", "0.5000", "Sem tipo"});
    for (int i = 0; i < noSegundo; ++i)
        r.append({QStringLiteral("B-%1").arg(i + 1, 3, 10, QLatin1Char('0')), 2, "Cosméticos Aurora",
                  QDate(2026, 11, 2), D2, {}, "20.0000", "0", "Sem tipo"});
    return r;
}

// The report of the sample pair on given rows.
std::unique_ptr<TFormRelPPerQui> Relatorio(const DadosRelatorio& dados, int quantidade, const Dinheiro& valor,
                                           const Dinheiro& juros, const Dinheiro& geral)
{
    // Answers a form ready for Gerar, Salvar or Imprimir. The totals are the caller's and need not
    // match the rows, which lets a test tell a total passed in from one summed by the report.
    auto r = std::make_unique<TFormRelPPerQui>();
    const CabecalhoEmpresa c = CabecalhoEmpresa::Completo("Salão Bela Vida", "Rua das Flores, 120", "Campinas", "SP",
                                                          "12.345.678/0001-90", "123.456.789.110");
    // The form gets the address of the rows, so the callers keep dados alive for as long as they
    // use the report.
    r->Configurar(&dados, c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, QDate(2026, 12, 1), QDate(2026, 12, 31),
                  QStringLiteral("Todos os fornecedores"), QStringLiteral("Títulos em aberto"), quantidade, valor,
                  juros, geral);
    return r;
}

// Runs a program to its end, waiting up to 60 seconds, and answers its standard output as UTF-8.
QString Executavel(const QString& programa, const QStringList& argumentos, QString* erros = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    // A nonzero exit code is added to the error text, so a program that fails silently still
    // leaves erros filled. An empty erros means no complaint and exit code 0.
    if (erros)
        *erros = QString::fromUtf8(p.readAllStandardError()) + (p.exitCode() != 0 ? QStringLiteral("saída %1").arg(p.exitCode()) : QString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF; a file the reader complains about fails the test.
QString PdfParaTexto(const QString& pdf)
{
    QString erros;
    // The last argument sends the text to standard output, and -layout keeps the columns of a
    // printed line side by side.
    const QString texto = Executavel(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &erros);
    if (!erros.isEmpty())
        qWarning("pdftotext: %s", qPrintable(erros));
    // Answering no text makes the caller's search for a word fail, which is how a damaged file
    // fails the test.
    return erros.isEmpty() ? texto : QString();
}

// Cells of the first sheet of a .xlsx, by reference ("A1"), shared strings resolved.
QMap<QString, QString> LerPlanilha(const QString& arquivo)
{
    // A .xlsx is a zip archive; -p writes the named member to standard output without unpacking to
    // disk.
    const QString strings = Executavel(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
    QStringList compartilhadas;
    {
        QXmlStreamReader x(strings);
        QString atual;
        // Only text inside an si entry belongs to a shared string.
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                atual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro) {
                // An entry may be split into several runs of text, so they are joined.
                // readElementText also consumes the closing tag of t.
                atual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Appended once per entry, empty ones included, because cells refer to a string by
                // its position in this list.
                compartilhadas.append(atual);
                dentro = false;
            }
        }
    }
    const QString folha = Executavel(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    QMap<QString, QString> celulas;
    QXmlStreamReader x(folha);
    QString ref, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            // Reference and type are attributes of the cell, but its value comes in a child
            // element, so both are remembered until that is read.
            ref = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // With type "s" the value is an index into the shared strings; otherwise it is kept as
            // written, so numbers and date serials come back as text. A cell without a value gets
            // no entry, and the empty-date test relies on that.
            celulas.insert(ref, tipo == QLatin1String("s") ? compartilhadas.value(v.toInt()) : v);
        } else if (x.isStartElement() && x.name() == QLatin1String("t") && tipo == QLatin1String("inlineStr")) {
            // Inline text stands in the cell itself, with no index to resolve.
            celulas.insert(ref, x.readElementText());
        }
    }
    return celulas;
}

// Answers the row part of a cell reference by dropping the leading letters: "G52" gives "52" and
// "AB7" gives "7".
QString Linha(const QString& ref)
{
    QString n = ref;
    while (!n.isEmpty() && n.front().isLetter())
        n.remove(0, 1);
    return n;
}

// Every detail item of a name, across pages.
QList<const ItemPagina*> Detalhes(const DocumentoRelatorio& doc, const QString& nome)
{
    // Follows page order and then the order on each page, so position i is the i-th printed row.
    // The list holds pointers, so the callers keep the document while they read them.
    QList<const ItemPagina*> r;
    for (const PaginaRelatorio& p : doc.paginas)
        for (const ItemPagina* i : p.Itens(nome))
            r.append(i);
    return r;
}

// Rows of the payables tables for the filter screen.
void FixturaPagar()
{
    // Stands for an SQL NULL in the name, amount and type columns below.
    const QVariant nulo;
    // The rows are chosen around the window's opening filter, 01/12 to 17/12 and open only.
    // NF-100, NF-101, NF-102 and NF-104 pass it; NF-103 is paid, and NF-090 and NF-110 fall
    // outside. NF-102 also names a supplier and a payment type that are not registered, and the
    // company name has spaces around it to be trimmed.
    DiaSalao()
        .Empresa(QStringLiteral(" Salão Bela Vida "), QStringLiteral("Rua das Flores, 120"), QStringLiteral("Campinas"),
                 QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"), QString())
        .Fornecedor(1, QStringLiteral("Distribuidora Bela Pele"))
        .Fornecedor(2, QStringLiteral("Cosméticos Aurora"))
        .TipoBaixa(1, QStringLiteral("Dinheiro"))
        // December 2026 (the clock stands on 17/12/2026).
        .TituloPagar("NF-100", 1, nulo, QDate(2026, 11, 20), QDate(2026, 12, 5), {}, "1500.50", "0", nulo)
        .TituloPagar("NF-101", 2, "", QDate(2026, 11, 21), QDate(2026, 12, 5), {}, "250.25", "10", nulo)
        .TituloPagar("NF-102", 9, "  ", QDate(2026, 11, 22), QDate(2026, 12, 10), {}, nulo, "5", 7)
        .TituloPagar("NF-103", 1, nulo, QDate(2026, 12, 1), QDate(2026, 12, 12), QDate(2026, 12, 12), "1000", "0", 1)
        .TituloPagar("NF-104", 2, "Aurora Filial", QDate(2026, 12, 2), QDate(2026, 12, 17), {}, "89.90", "1.10", nulo)
        // Other months.
        .TituloPagar("NF-090", 1, nulo, QDate(2026, 10, 1), QDate(2026, 11, 30), {}, "300", "0", nulo)
        .TituloPagar("NF-110", 2, nulo, QDate(2026, 12, 1), QDate(2027, 1, 5), {}, "400", "0", nulo);
}

// A test's environment holding the payables above.
struct AmbientePagar : AmbienteTeste {
    // The base is built first, so the test database exists by the time the rows are written.
    AmbientePagar() { FixturaPagar(); }
};

// Shows the window and waits until it is on screen.
bool Exibida(QWidget& w)
{
    w.show();
    // Focus changes and key presses need a window that is really on screen; false means it did not
    // appear in time.
    return QTest::qWaitForWindowExposed(&w);
}

// Types into a field over what it holds, as a user does.
void Digitar(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    // The code field opens holding "0"; without selecting it, typing "2" would add to the zero
    // instead of replacing it.
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

QString TextoCaixa(const RegistroDialogos& r)
{
    // Answers the text of the latest dialog, or an empty string when none was shown.
    return r.Registros().isEmpty() ? QString() : r.Registros().last().texto;
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot ending
// in _data fills the table for the test of the same name, which then runs once per row.
class TestRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fixed clock makes the issue time, the filter's opening dates and the proposed file
        // names the same on any day.
        Relogio::Fixar(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        SaidaRelatorio::DefinirImpressao({});
    }
    void cleanup()
    {
        // These settings outlive a test, and the print and search hooks of some tests refer to
        // their local variables. They are dropped here, also when a test stops early.
        Relogio::Fixar(QDateTime());
        SaidaRelatorio::DefinirImpressao({});
        TFormRelPeriodoX::BuscaFornecedor = {};
    }

    // Company header and field readers.
    void cabecalhoCompleto_data();
    void cabecalhoCompleto();
    void cabecalhoCurto_data();
    void cabecalhoCurto();
    void cabecalhoLidoDoBanco();
    void camposMoedaEData();

    // The page model.
    void paginaCabecalho();
    void grupoRepetidoNaNovaPagina();
    void subtotaisEResumo();
    void numerosDePagina();
    void linhasAlternadas();
    void nulosNoDetalhe();
    void vazioNaoImprime();
    void segundaGeracaoIgual();
    void configurarRecusa();
    void modeloGenerico();
    void mascaraDoSubtotal_data();
    void mascaraDoSubtotal();

    // Outputs.
    void pdf();
    void pdfTextoLongo();
    void planilhaDatasDosGrupos();
    void planilha();
    void texto();
    void rtf();
    void impressoraPdf();
    void impressoraInexistente();
    void imagem();
    void gravacaoFalha();

    // The report form table.
    void membros();
    void salvarPadrao_data();
    void salvarPadrao();

    // Preview.
    void previaNavegaEZoom();
    void previaLocaliza();
    void previaSalva();
    void previaSalvaPelaExtensao_data();
    void previaSalvaPelaExtensao();
    void previaAbreMaximizada();
    void nomeArquivoProposto_data();
    void nomeArquivoProposto();
    void previaImprime();
    void previaSemSalvar();

    // The filter screen.
    void filtroSemConexao();
    void filtroAbreComMesAtual();
    void filtroAlteradoFicaDesatualizado();
    void filtroEnterAtualiza();
    void ctrlRAtualizaEVisualiza();
    void ctrlRSemTitulos();
    void ctrlPImprime();
    void escFecha();
    void datasInvertidas();
    void codigoFornecedor_data();
    void codigoFornecedor();
    void fornecedorDesconhecido();
    void fornecedorSoDigitos();
    void buscaFornecedor();
    void nomesETiposNaLista();
    void snapshotDaEmpresa();
    void erroDoBancoNaAtualizacao();
};

// ---------------------------------------------------------------------------
// Company header and field readers
// ---------------------------------------------------------------------------
void TestRelatorio::cabecalhoCompleto_data()
{
    QTest::addColumn<QStringList>("campos"); // empresa, endereco, cidade, estado, cnpj, ie
    QTest::addColumn<QStringList>("linhas");
    // Each part is trimmed. City and state are joined by a dash only when both are filled, and the
    // two document numbers by a bar on the same condition.
    QTest::newRow("completo") << QStringList{" Salão Bela ", " Rua A, 1 ", "Campinas ", " SP", " 12.345/0001-90 ", "123"}
                              << QStringList{"Salão Bela", "Rua A, 1", "Campinas - SP", "CNPJ: 12.345/0001-90  |  IE: 123"};
    // A blank name is replaced by a fixed text, while the other three lines stay empty but are
    // still present.
    QTest::newRow("nome em branco") << QStringList{"   ", "", "", "", "", ""}
                                    << QStringList{"Empresa não informada", "", "", ""};
    QTest::newRow("so estado") << QStringList{"X", "", "  ", "SP", "", ""} << QStringList{"X", "", "SP", ""};
    // A state made only of a space counts as missing, so no dash is left hanging after the city.
    QTest::newRow("so cidade") << QStringList{"X", "", "Campinas", " ", "", ""} << QStringList{"X", "", "Campinas", ""};
    QTest::newRow("so cnpj") << QStringList{"X", "", "", "", "1", " "} << QStringList{"X", "", "", "CNPJ: 1"};
    QTest::newRow("so ie") << QStringList{"X", "", "", "", "", "9"} << QStringList{"X", "", "", "IE: 9"};
}

void TestRelatorio::cabecalhoCompleto()
{
    QFETCH(QStringList, campos);
    QFETCH(QStringList, linhas);
    const CabecalhoEmpresa c =
        CabecalhoEmpresa::Completo(campos[0], campos[1], campos[2], campos[3], campos[4], campos[5]);
    QCOMPARE(c.Linhas(), linhas);
}

void TestRelatorio::cabecalhoCurto_data()
{
    QTest::addColumn<bool>("variante");
    QTest::addColumn<bool>("haLinha");
    QTest::addColumn<QStringList>("campos"); // empresa, endereco, cidade, estado, cnpj
    QTest::addColumn<QStringList>("linhas");
    // The short form does not trim the name: "Bela " keeps its space.
    QTest::newRow("curto") << false << true << QStringList{"Bela ", "Rua A", "Campinas", "SP", "1"}
                           << QStringList{"Bela ", "Rua A", "Campinas - SP", "CNPJ: 1"};
    // It also keeps its labels when the value is missing, giving "Campinas -" and "CNPJ: ".
    QTest::newRow("curto sem estado nem cnpj") << false << true << QStringList{"Bela", "", "Campinas", "", ""}
                                               << QStringList{"Bela", "", "Campinas -", "CNPJ: "};
    // haLinha false stands for an EMPRESA table without a row. The fallback text here has no
    // accent, unlike the one of the full header.
    QTest::newRow("curto sem linha") << false << false << QStringList{"", "", "", "", ""}
                                     << QStringList{"Empresa nao informada", "", "", ""};
    QTest::newRow("variante") << true << true << QStringList{" Bela ", " Rua A ", " Campinas ", " SP ", " 1 "}
                              << QStringList{"Bela", "Rua A", "Campinas - SP", "CNPJ: 1"};
    // The variant trims and leaves out what is missing, where the short form prints a bare dash
    // and label.
    QTest::newRow("variante sem estado nem cnpj") << true << true << QStringList{"Bela", "", "Campinas", " ", ""}
                                                  << QStringList{"Bela", "", "Campinas", ""};
    QTest::newRow("variante sem linha") << true << false << QStringList{"", "", "", "", ""}
                                        << QStringList{"Empresa nao informada", "", "", ""};
}

void TestRelatorio::cabecalhoCurto()
{
    QFETCH(bool, variante);
    QFETCH(bool, haLinha);
    QFETCH(QStringList, campos);
    QFETCH(QStringList, linhas);
    // Both short forms take the same arguments, so one table serves both and the flag picks the
    // function.
    const CabecalhoEmpresa c = variante
        ? CabecalhoEmpresa::CurtoVariante(haLinha, campos[0], campos[1], campos[2], campos[3], campos[4])
        : CabecalhoEmpresa::Curto(haLinha, campos[0], campos[1], campos[2], campos[3], campos[4]);
    QCOMPARE(c.Linhas(), linhas);
}

void TestRelatorio::cabecalhoLidoDoBanco()
{
    AmbienteTeste ambiente;
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'Bela', CIDADE = 'Campinas', ESTADO = 'SP', IESTADUAL = '77'"));
    // With no CNPJ in the row, the document line holds the IE alone.
    QCOMPARE(CabecalhoEmpresa::LerCompleto(Conexao()).Linhas(), (QStringList{"Bela", "", "Campinas - SP", "IE: 77"}));
    // The same row through the variant gives an empty document line, since that form takes no IE.
    QCOMPARE(CabecalhoEmpresa::LerCurtoVariante(Conexao()).Linhas(), (QStringList{"Bela", "", "Campinas - SP", ""}));
    // With the row gone, each reader falls back to its own fixed text.
    Executar(QStringLiteral("DELETE FROM EMPRESA"));
    QCOMPARE(CabecalhoEmpresa::LerCompleto(Conexao()).Linhas(), (QStringList{"Empresa não informada", "", "", ""}));
    QCOMPARE(CabecalhoEmpresa::LerCurto(Conexao()).Linhas(), (QStringList{"Empresa nao informada", "", "", ""}));
    // A second argument to LerCurto replaces the fallback name when the table is empty.
    QCOMPARE(CabecalhoEmpresa::LerCurto(Conexao(), QStringLiteral("Lumiva Quirvel")).Empresa, QStringLiteral("Lumiva Quirvel"));
}

void TestRelatorio::camposMoedaEData()
{
    DadosRelatorio d({QStringLiteral("VALOR"), QStringLiteral("VENC"), QStringLiteral("HORA")});
    // The amount carries the tail of a binary fraction and has to be read as exactly 0.29.
    d.Adicionar({QStringLiteral("0.29000000000000004"), QDate(2026, 3, 5), QDateTime(QDate(2026, 1, 2), QTime(13, 0))});
    // A second row of nulls, one with a date type and the others with none.
    d.Adicionar({QVariant(), QVariant(QMetaType(QMetaType::QDate)), QVariant()});
    // The field is named in lower case here and still found, so the lookup ignores case.
    QCOMPARE(ValorCampoMoeda(&d, 0, QStringLiteral("valor")), Dinheiro::DeTexto(u"0.29"));
    QCOMPARE(ValorCampoMoeda(&d, 1, QStringLiteral("VALOR")), Dinheiro());
    // An unknown field reads as zero instead of failing, and so does a missing data set on the
    // next line.
    QCOMPARE(ValorCampoMoeda(&d, 0, QStringLiteral("NAO_EXISTE")), Dinheiro());
    QCOMPARE(ValorCampoMoeda(nullptr, 0, QStringLiteral("VALOR")), Dinheiro());
    QCOMPARE(TextoCampoData(&d, 0, QStringLiteral("VENC")), QStringLiteral("05/03/2026"));
    // A date with a time prints only its date part.
    QCOMPARE(TextoCampoData(&d, 0, QStringLiteral("HORA")), QStringLiteral("02/01/2026"));
    // Every unreadable date gives "-": a null, an unknown field, no data set and, further down, a
    // closed one.
    QCOMPARE(TextoCampoData(&d, 1, QStringLiteral("VENC")), QStringLiteral("-"));
    QCOMPARE(TextoCampoData(&d, 0, QStringLiteral("NAO_EXISTE")), QStringLiteral("-"));
    QCOMPARE(TextoCampoData(nullptr, 0, QStringLiteral("VENC")), QStringLiteral("-"));
    // After closing, row 0 no longer exists, and the readers must give their defaults rather than
    // touch old rows.
    d.Fechar();
    QCOMPARE(ValorCampoMoeda(&d, 0, QStringLiteral("VALOR")), Dinheiro());
    QCOMPARE(TextoCampoData(&d, 0, QStringLiteral("VENC")), QStringLiteral("-"));
}

// ---------------------------------------------------------------------------
// The page model
// ---------------------------------------------------------------------------
void TestRelatorio::paginaCabecalho()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    // The totals 1, 2 and 3 are placeholders, since this test does not read the summary. The
    // document is used after the temporary form is gone, so it must not depend on it.
    const DocumentoRelatorio doc = Relatorio(dados, 5, Dinheiro(1), Dinheiro(2), Dinheiro(3))->Gerar();
    QCOMPARE(doc.paginas.size(), 1);
    QVERIFY(doc.folha.paisagem);
    QVERIFY(doc.folha.tamanho.width() > doc.folha.tamanho.height());
    // Page measures are in units of 1/96 inch, so multiplying by 25.4 and dividing by 96 gives
    // millimetres: a 12 mm margin.
    QCOMPARE(qRound(doc.folha.margem * 25.4 / 96), 12);
    const PaginaRelatorio& p = doc.paginas.first();
    const auto texto = [&](const char* nome) {
        // A missing item gives a marker text, so the comparison fails with a readable message
        // instead of following a null pointer.
        const ItemPagina* i = p.Item(QString::fromLatin1(nome));
        return i ? i->texto : QStringLiteral("<ausente>");
    };
    QCOMPARE(texto("lblEmpresa"), QStringLiteral("Salão Bela Vida"));
    QCOMPARE(texto("lblEnderecoEmpresa"), QStringLiteral("Rua das Flores, 120"));
    QCOMPARE(texto("lblCidadeEmpresa"), QStringLiteral("Campinas - SP"));
    QCOMPARE(texto("lblDocumentoEmpresa"), QStringLiteral("CNPJ: 12.345.678/0001-90  |  IE: 123.456.789.110"));
    QCOMPARE(texto("lblTituloRelatorio"), QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR PERÍODO"));
    QCOMPARE(texto("lblPeriodoRelatorio"), QStringLiteral("Vencimentos: 01/12/2026 a 31/12/2026"));
    QCOMPARE(texto("lblFiltroRelatorio"), QStringLiteral("Situação: Títulos em aberto  |  Fornecedor: Todos os fornecedores"));
    // Date and time come from the clock fixed in init.
    QCOMPARE(texto("sysEmitidoEm"), QStringLiteral("Emitido em: 17/12/2026 10:00"));
    QCOMPARE(p.Item(QStringLiteral("lblEmpresa"))->fonte, FonteItem::Empresa);
    QCOMPARE(p.Item(QStringLiteral("lblTituloRelatorio"))->cor, CoresRelatorio::Escuro);
    // Company on the left, title on the right, on the same line.
    QCOMPARE(p.Item(QStringLiteral("lblEmpresa"))->ret.top(), p.Item(QStringLiteral("lblTituloRelatorio"))->ret.top());
    QVERIFY(p.Item(QStringLiteral("lblTituloRelatorio"))->ret.left() > p.Item(QStringLiteral("lblEmpresa"))->ret.left());
    // The band's texts come in column order from left to right, so this also fixes the order of
    // the columns.
    QCOMPARE(p.Textos(Banda::Colunas), (QStringList{"TÍTULO", "CÓD.", "FORNECEDOR", "EMISSÃO", "BAIXA", "TIPO DE BAIXA",
                                                     "VALOR", "JUROS", "TOTAL GERAL"}));
    const auto fundo = p.Itens(Banda::Colunas, ItemPagina::Retangulo);
    // One rectangle lies behind all nine captions, not one for each column.
    QCOMPARE(fundo.size(), 1);
    QCOMPARE(fundo.first()->cor, CoresRelatorio::Escuro);
    // The header sits above the columns, which sit above the first group.
    QVERIFY(p.Item(QStringLiteral("lblDocumentoEmpresa"))->ret.bottom() <= fundo.first()->ret.top());
    QVERIFY(fundo.first()->ret.bottom() <= p.Item(QStringLiteral("lblVencimentoGrupo"))->ret.top());
}

void TestRelatorio::grupoRepetidoNaNovaPagina()
{
    DadosRelatorio dados;
    // 50 titles of the first date do not fit on one page, so the group has to continue on the
    // second.
    Preencher(dados, TitulosMuitos(50, 2));
    const DocumentoRelatorio doc = Relatorio(dados, 52, Dinheiro(540), Dinheiro(25), Dinheiro(565))->Gerar();
    QCOMPARE(doc.paginas.size(), 2);
    const PaginaRelatorio& p1 = doc.paginas.at(0);
    const PaginaRelatorio& p2 = doc.paginas.at(1);
    // Page 1: the group starts, no footer yet.
    QCOMPARE(p1.Itens(QStringLiteral("lblVencimentoGrupo")).size(), 1);
    // Repetida() separates a heading printed again after a page break from the one that opens the
    // group.
    QVERIFY(!p1.Itens(QStringLiteral("lblVencimentoGrupo")).first()->Repetida());
    QVERIFY(p1.Textos(Banda::RodapeGrupo).isEmpty());
    const int noP1 = static_cast<int>(p1.Itens(QStringLiteral("qrdTitulo")).size());
    // Only a range is checked, so small changes in row height do not break the test; the group
    // must still split between the pages.
    QVERIFY(noP1 > 20 && noP1 < 50);
    // Page 2 starts with the company header, the columns and the repeated group header.
    QCOMPARE(p2.Item(QStringLiteral("lblEmpresa"))->texto, QStringLiteral("Salão Bela Vida"));
    QCOMPARE(p2.Textos(Banda::Colunas).size(), 9);
    const auto grupos2 = p2.Itens(QStringLiteral("lblVencimentoGrupo"));
    // The first heading is the repetition of 10/12, the second opens the group of 15/12.
    QCOMPARE(grupos2.size(), 2);
    QVERIFY(grupos2.at(0)->Repetida());
    QCOMPARE(grupos2.at(0)->texto, QStringLiteral("10/12/2026"));
    QVERIFY(!grupos2.at(1)->Repetida());
    QCOMPARE(grupos2.at(1)->texto, QStringLiteral("15/12/2026"));
    QVERIFY(grupos2.at(0)->ret.top() < p2.Itens(QStringLiteral("qrdTitulo")).first()->ret.top());
    // The footer of the first group, on page 2, covers all 50 titles.
    const auto valores = p2.Itens(QStringLiteral("lblSubtotalValor"));
    // Both group footers fall on page 2, since the first group ends there.
    QCOMPARE(valores.size(), 2);
    // 50 titles of 10.00 give 500,00. A sum restarted at the page break would be smaller.
    QCOMPARE(valores.at(0)->texto, QStringLiteral("500,00"));
    QCOMPARE(p2.Itens(QStringLiteral("lblSubtotalJuros")).at(0)->texto, QStringLiteral("25,00"));
    QCOMPARE(p2.Itens(QStringLiteral("lblSubtotalTotal")).at(0)->texto, QStringLiteral("525,00"));
    QCOMPARE(valores.at(1)->texto, QStringLiteral("40,00"));
    // The break neither loses nor repeats a title: 50 + 2 rows over both pages.
    QCOMPARE(Detalhes(doc, QStringLiteral("qrdTitulo")).size(), 52);
    // Everything stays between the margins.
    for (const PaginaRelatorio& p : doc.paginas)
        for (const ItemPagina& i : p.itens) {
            // The hundredth allows for rounding in the floating point positions.
            QVERIFY2(i.ret.bottom() <= doc.folha.tamanho.height() - doc.folha.margem + 0.01, qPrintable(i.texto));
            QVERIFY2(i.ret.right() <= doc.folha.tamanho.width() - doc.folha.margem + 0.01, qPrintable(i.texto));
        }
}

void TestRelatorio::subtotaisEResumo()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    // The summary prints the totals passed in, not a new sum of the rows.
    const DocumentoRelatorio doc =
        Relatorio(dados, 7, Dinheiro::DeTexto(u"9999.99"), Dinheiro::DeTexto(u"16.1"), Dinheiro::DeTexto(u"12345.67"))
            ->Gerar();
    const PaginaRelatorio& p = doc.paginas.last();
    // Four texts per group: label, value, interest and total. For 10/12 that is 1500.50 + 250.25 =
    // 1.750,75 with interest 10,00. NF-102 has no amount, so its group shows 0,00, and for 20/12
    // it is 1000 + 89.90 = 1.089,90.
    QCOMPARE(p.Textos(Banda::RodapeGrupo),
             (QStringList{"Subtotal do vencimento", "1.750,75", "10,00", "1.760,75", "Subtotal do vencimento", "0,00",
                          "5,00", "5,00", "Subtotal do vencimento", "1.089,90", "1,10", "1.091,00"}));
    // Seven was passed in although there are five rows, which proves that the count is not taken
    // from the data.
    QCOMPARE(p.Item(QStringLiteral("lblQuantidadeGeral"))->texto, QStringLiteral("7 título(s) apresentado(s)"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoValor"))->texto, QStringLiteral("9.999,99"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoJuros"))->texto, QStringLiteral("16,10"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoTotal"))->texto, QStringLiteral("12.345,67"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoTotal"))->fonte, FonteItem::ResumoGrande);
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("RESUMO DOS TÍTULOS")));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("VALOR DOS TÍTULOS")));
    const auto fundo = p.Itens(Banda::Resumo, ItemPagina::Retangulo);
    QCOMPARE(fundo.size(), 1);
    QCOMPARE(fundo.first()->cor, CoresRelatorio::Escuro);
    // Group header, details, footer in order; the summary after the last footer.
    QVERIFY(p.Itens(QStringLiteral("lblSubtotalValor")).last()->ret.bottom()
            <= p.Item(QStringLiteral("lblResumoTotal"))->ret.top());
    // One heading per due date and none repeated, since everything fits on this page.
    QCOMPARE(p.Itens(QStringLiteral("lblVencimentoGrupo")).size(), 3);
}

void TestRelatorio::numerosDePagina()
{
    DadosRelatorio dados;
    // 120 titles are enough for pages that hold only rows as well as a first and a last page.
    Preencher(dados, TitulosMuitos(90, 30));
    const DocumentoRelatorio doc = Relatorio(dados, 120, Dinheiro(), Dinheiro(), Dinheiro())->Gerar();
    QVERIFY(doc.paginas.size() >= 4);
    for (int i = 0; i < doc.paginas.size(); ++i) {
        const PaginaRelatorio& p = doc.paginas.at(i);
        // Page numbers start at 1 while the list index starts at 0.
        QCOMPARE(p.numero, i + 1);
        QCOMPARE(p.Item(QStringLiteral("sysPagina"))->texto, QStringLiteral("Página %1").arg(i + 1));
        QCOMPARE(p.Item(QStringLiteral("lblRodape"))->texto, QStringLiteral("Contas a pagar por período  |  Lumiva Quirvel"));
        // The footer stands at the bottom of the page, also on the last page.
        QVERIFY(p.Item(QStringLiteral("sysPagina"))->ret.bottom() > doc.folha.tamanho.height() - doc.folha.margem - 10);
    }
    // The summary only on the last page.
    for (int i = 0; i + 1 < doc.paginas.size(); ++i)
        QVERIFY(doc.paginas.at(i).Textos(Banda::Resumo).isEmpty());
    // The loop above leaves out the last page; this line checks that the summary does exist there.
    QVERIFY(!doc.paginas.last().Textos(Banda::Resumo).isEmpty());
}

void TestRelatorio::linhasAlternadas()
{
    DadosRelatorio dados;
    // 45 rows followed by 3 put both a page break and a group change inside the shading sequence.
    // The first row of the second group is number 46, so it has to be white.
    Preencher(dados, TitulosMuitos(45, 3));
    const DocumentoRelatorio doc = Relatorio(dados, 48, Dinheiro(), Dinheiro(), Dinheiro())->Gerar();
    QVERIFY(doc.paginas.size() >= 2);
    const auto titulos = Detalhes(doc, QStringLiteral("qrdTitulo"));
    QCOMPARE(titulos.size(), 48);
    // First row light grey, second white, and so on across groups and pages.
    for (int i = 0; i < titulos.size(); ++i)
        QCOMPARE(titulos.at(i)->Alternada(), i % 2 == 0);
    // Shaded rows have a rectangle behind them and white rows have none, so the rectangles must
    // number half of the 48 rows.
    int fundos = 0;
    for (const PaginaRelatorio& p : doc.paginas)
        for (const ItemPagina* r : p.Itens(Banda::Detalhe, ItemPagina::Retangulo)) {
            QCOMPARE(r->cor, CoresRelatorio::Alternada);
            ++fundos;
        }
    QCOMPARE(fundos, 24);
    // The total column in the title colour, semibold.
    const auto totais = Detalhes(doc, QStringLiteral("lblTotalItem"));
    QCOMPARE(totais.first()->cor, CoresRelatorio::Escuro);
    QCOMPARE(totais.first()->fonte, FonteItem::Semi);
    QCOMPARE(totais.first()->alinhamento, Alinhamento::Direita);
}

void TestRelatorio::nulosNoDetalhe()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const DocumentoRelatorio doc = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro())->Gerar();
    const auto valores = Detalhes(doc, QStringLiteral("lblValorItem"));
    const auto emissoes = Detalhes(doc, QStringLiteral("lblEmissao"));
    const auto baixas = Detalhes(doc, QStringLiteral("lblBaixaItem"));
    // Index 2 is NF-102, the title with neither amount nor issue date: the amount prints as 0,00
    // and the date as a dash.
    QCOMPARE(valores.at(2)->texto, QStringLiteral("0,00"));
    QCOMPARE(emissoes.at(2)->texto, QStringLiteral("-"));
    QCOMPARE(baixas.at(0)->texto, QStringLiteral("-"));
    // Index 3 is NF-103, the only paid title of the sample, so it has a payment date where index 0
    // has a dash.
    QCOMPARE(baixas.at(3)->texto, QStringLiteral("16/12/2026"));
    QCOMPARE(emissoes.at(0)->texto, QStringLiteral("20/11/2026"));
    QCOMPARE(Detalhes(doc, QStringLiteral("qrdCodigo")).at(0)->texto, QStringLiteral("1"));
    QCOMPARE(Detalhes(doc, QStringLiteral("qrdTipo")).at(3)->texto, QStringLiteral("Dinheiro"));
    QCOMPARE(Detalhes(doc, QStringLiteral("lblTotalItem")).at(0)->texto, QStringLiteral("1.500,50"));
}

void TestRelatorio::vazioNaoImprime()
{
    // The data set has its fields and is open but holds no rows. The result is no page at all, not
    // a page with only a header.
    DadosRelatorio dados(CamposTitulos);
    QVERIFY(Relatorio(dados, 0, Dinheiro(), Dinheiro(), Dinheiro())->Gerar().paginas.isEmpty());
}

void TestRelatorio::segundaGeracaoIgual()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(41, 2));
    const auto r = Relatorio(dados, 43, Dinheiro(), Dinheiro(), Dinheiro());
    // Shading, subtotals and page numbers all advance while pages are built, so a second run on
    // the same form must start them afresh. 43 is an odd number of rows, so shading carried over
    // from the first run would change the count of rectangles.
    const DocumentoRelatorio a = r->Gerar();
    const DocumentoRelatorio b = r->Gerar();
    QCOMPARE(a.paginas.size(), b.paginas.size());
    for (int i = 0; i < a.paginas.size(); ++i) {
        QCOMPARE(a.paginas.at(i).Textos(), b.paginas.at(i).Textos());
        QCOMPARE(a.paginas.at(i).Itens(Banda::Detalhe, ItemPagina::Retangulo).size(),
                 b.paginas.at(i).Itens(Banda::Detalhe, ItemPagina::Retangulo).size());
    }
}

void TestRelatorio::configurarRecusa()
{
    TFormRelPPerQui r;
    // Answers the refusal message, or an empty string when Configurar accepts the data. The same
    // form is used for all three calls.
    const auto configurar = [&](const DadosRelatorio* d) {
        try {
            r.Configurar(d, "", "", "", "", QDate(2026, 1, 1), QDate(2026, 1, 31), "", "", 0, Dinheiro(), Dinheiro(),
                         Dinheiro());
        } catch (const ErroSistema& e) {
            return e.Mensagem();
        }
        return QString();
    };
    QCOMPARE(configurar(nullptr), QStringLiteral("A consulta de títulos não foi informada."));
    // Built without fields, a data set counts as closed. With a field list, as below, it is open
    // even before it has rows.
    DadosRelatorio fechado;
    QCOMPARE(configurar(&fechado), QStringLiteral("A consulta de títulos não está aberta."));
    DadosRelatorio aberto(CamposTitulos);
    QCOMPARE(configurar(&aberto), QString());
    // A blank company name prints as "Empresa não informada".
    aberto.Adicionar({1, "X", 1, "F", QDate(2026, 1, 5), QDate(2026, 1, 5), QVariant(), "1", "0", "1", 0, "Sem tipo"});
    // The row was added after Configurar and is printed all the same, so the form reads the rows
    // when it generates and not when it is configured.
    QCOMPARE(r.Gerar().paginas.first().Item(QStringLiteral("lblEmpresa"))->texto, QStringLiteral("Empresa não informada"));
}

namespace {

// A portrait list of the sample company, without columns.
ModeloRelatorio ModeloDeExemplo()
{
    // Leaves the columns to the caller. Paper orientation is not set, and modeloGenerico relies on
    // that being portrait.
    ModeloRelatorio m;
    m.nome = QStringLiteral("Exemplo");
    m.titulo = QStringLiteral("LISTA DE EXEMPLO");
    m.empresa = CabecalhoEmpresa::Completo("Bela", "", "", "", "", "");
    return m;
}

// The summed amount column "lblValor" of the field VALOR.
ColunaRelatorio ColunaValorDeExemplo()
{
    // Amounts are read as money, aligned to the right and summed. The summary and the tests refer
    // to the column by its name, not by its field.
    ColunaRelatorio valor;
    valor.nome = QStringLiteral("lblValor");
    valor.titulo = QStringLiteral("VALOR");
    valor.x = 400;
    valor.largura = 100;
    valor.campo = QStringLiteral("VALOR");
    valor.tipo = TipoValor::Moeda;
    valor.alinhamento = Alinhamento::Direita;
    valor.somar = true;
    return valor;
}

} // namespace

void TestRelatorio::modeloGenerico()
{
    // A portrait list with a computed total and no groups, as the listings use.
    ModeloRelatorio m = ModeloDeExemplo();
    // A plain text column: nothing is set for its type, alignment or sum.
    ColunaRelatorio nome;
    nome.nome = QStringLiteral("lblNome");
    nome.titulo = QStringLiteral("NOME");
    nome.x = 8;
    nome.largura = 300;
    nome.campo = QStringLiteral("NOME");
    m.colunas = {nome, ColunaValorDeExemplo()};
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("TOTAL");
    ItemResumo soma;
    soma.nome = QStringLiteral("lblSoma");
    // Points at the column by name. With somarColuna the item prints the sum of that column, not a
    // total handed in as in the payables report.
    soma.coluna = QStringLiteral("lblValor");
    soma.somarColuna = true;
    m.resumo.itens = {soma};
    DadosRelatorio d({QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // The trailing spaces must not reach the page, where the name is expected as "Ana".
    d.Adicionar({"Ana  ", "10.5"});
    d.Adicionar({"Bia", QVariant()});
    d.Adicionar({"Cris", "0.25"});
    // The pages are built straight from a model, without a report form in between.
    const DocumentoRelatorio doc = Paginador(m, &d).Documento();
    QCOMPARE(doc.paginas.size(), 1);
    QVERIFY(!doc.folha.paisagem);
    const PaginaRelatorio& p = doc.paginas.first();
    // The null amount of the second row prints as 0,00 and adds nothing.
    QCOMPARE(p.Textos(Banda::Detalhe), (QStringList{"Ana", "10,50", "Bia", "0,00", "Cris", "0,25"}));
    // 10.50 + 0 + 0.25 = 10.75.
    QCOMPARE(p.Item(QStringLiteral("lblSoma"))->texto, QStringLiteral("10,75"));
    QCOMPARE(p.Item(QStringLiteral("sysPagina"))->texto, QStringLiteral("Página 1"));
}

void TestRelatorio::mascaraDoSubtotal_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("mascaraSubtotal");
    QTest::addColumn<QStringList>("detalhe");
    QTest::addColumn<QStringList>("subtotais");
    // With both masks empty the amounts use the plain money format, with a point for thousands and
    // a comma for decimals.
    QTest::newRow("a da coluna") << "" << "" << QStringList{"10,50", "1.200,00", "0,25"}
                                 << QStringList{"1.210,50", "0,25"};
    // Only the subtotals take the currency sign here, so a subtotal mask must not reach the rows.
    QTest::newRow("so do subtotal") << "" << "R$ #,##0.00" << QStringList{"10,50", "1.200,00", "0,25"}
                                    << QStringList{"R$ 1.210,50", "R$ 0,25"};
    // No subtotal mask is given, so the column's own is used for the subtotals as well.
    QTest::newRow("coluna com mascara") << "R$ #,##0.00" << "" << QStringList{"R$ 10,50", "R$ 1.200,00", "R$ 0,25"}
                                        << QStringList{"R$ 1.210,50", "R$ 0,25"};
}

// A summed column prints its group subtotals with a mask of their own when
// it has one, and with the column's mask otherwise.
void TestRelatorio::mascaraDoSubtotal()
{
    QFETCH(QString, mascara);
    QFETCH(QString, mascaraSubtotal);
    QFETCH(QStringList, detalhe);
    QFETCH(QStringList, subtotais);
    ModeloRelatorio m = ModeloDeExemplo();
    ColunaRelatorio valor = ColunaValorDeExemplo();
    // Wider than the shared sample, to give the amounts with a currency sign more room.
    valor.largura = 120;
    valor.mascara = mascara;
    // Naming the subtotal items lets them be picked from the page apart from the row amounts.
    valor.nomeSubtotal = QStringLiteral("lblSubtotal");
    valor.mascaraSubtotal = mascaraSubtotal;
    m.colunas = {valor};
    // Rows with the same CAIXA form one group, whose footer carries the subtotal.
    GrupoRelatorio g;
    g.campo = QStringLiteral("CAIXA");
    g.rotulo = QStringLiteral("CAIXA");
    g.rotuloRodape = QStringLiteral("Subtotal");
    m.grupos = {g};
    DadosRelatorio d({QStringLiteral("CAIXA"), QStringLiteral("VALOR")});
    // Two rows of group 6 sum to 1210.50 and the single row of group 7 to 0.25. The field changes
    // only once, so there are two footers.
    d.Adicionar({6, "10.5"});
    d.Adicionar({6, "1200"});
    d.Adicionar({7, "0.25"});
    const DocumentoRelatorio doc = Paginador(m, &d).Documento();
    QCOMPARE(doc.paginas.size(), 1);
    const PaginaRelatorio& p = doc.paginas.first();
    QStringList textosDetalhe, textosSubtotal;
    for (const ItemPagina* i : p.Itens(QStringLiteral("lblValor")))
        textosDetalhe << i->texto;
    for (const ItemPagina* i : p.Itens(QStringLiteral("lblSubtotal")))
        textosSubtotal << i->texto;
    QCOMPARE(textosDetalhe, detalhe);
    QCOMPARE(textosSubtotal, subtotais);
}

// ---------------------------------------------------------------------------
// Outputs
// ---------------------------------------------------------------------------
void TestRelatorio::pdf()
{
    QTemporaryDir pasta;
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(50, 2));
    const auto r = Relatorio(dados, 52, Dinheiro(540), Dinheiro(25), Dinheiro(565));
    const QString arquivo = pasta.filePath(QStringLiteral("titulos.pdf"));
    r->Salvar(SalvarPdf, arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A PDF file starts with this signature.
    QVERIFY(f.read(5) == "%PDF-");
    const QString texto = PdfParaTexto(arquivo);
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one, so the count is the number of pages.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    for (const QString& p : paginas) {
        QVERIFY(p.contains(QStringLiteral("Salão Bela Vida")));
        // The two spaces around the bar may come back as one, depending on how the reader rebuilds
        // the line, so both spellings pass.
        QVERIFY(p.contains(QStringLiteral("CONTAS A PAGAR | TÍTULOS POR PERÍODO"))
                || p.contains(QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR PERÍODO")));
        QVERIFY(p.contains(QStringLiteral("TOTAL GERAL")));
    }
    QVERIFY(paginas.at(0).contains(QStringLiteral("Página 1")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("Página 2")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("A-001")));
    // The first group ends on page 2, so its footer and the sums 525,00 and 565,00 are looked for
    // there.
    QVERIFY(paginas.at(1).contains(QStringLiteral("Subtotal do vencimento")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("525,00")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("565,00")));
    QVERIFY(paginas.at(1).contains(QStringLiteral("52 título(s) apresentado(s)")));
    QVERIFY(paginas.at(0).contains(QStringLiteral("Emitido em: 17/12/2026 10:00")));
    // A4 landscape, the report fonts embedded.
    const QString info = Executavel(QStringLiteral("pdfinfo"), {arquivo});
    // A4 landscape is 297 by 210 mm, which is 841.89 by 595.28 points.
    QVERIFY2(info.contains(QStringLiteral("841.89 x 595.28 pts (A4)")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Pages:           2")), qPrintable(info));
    const QString fontes = Executavel(QStringLiteral("pdffonts"), {arquivo});
    // pdffonts prints yes or no for each property of a font, so one " no " in its table is enough
    // to fail.
    QVERIFY2(!fontes.contains(QStringLiteral(" no ")), qPrintable(fontes)); // embedded, subset, with Unicode
    // The page drawn by a PDF reader: the dark column band where the model puts it.
    QString erros;
    // Draws page 1 alone at 96 dots per inch, where one pixel is one unit of the page model.
    Executavel(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                            QStringLiteral("-png"), arquivo, pasta.filePath(QStringLiteral("p"))},
               &erros);
    QVERIFY2(erros.isEmpty(), qPrintable(erros));
    const QImage pagina(pasta.filePath(QStringLiteral("p-1.png")));
    QVERIFY(!pagina.isNull());
    const ItemPagina* banda = r->Gerar().paginas.first().Itens(Banda::Colunas, ItemPagina::Retangulo).first();
    QCOMPARE(pagina.pixelColor(qRound(banda->ret.left() + 2), qRound(banda->ret.center().y())).rgb(),
             QColor(0x11, 0x18, 0x27).rgb());
    QCOMPARE(pagina.pixelColor(5, 5).rgb(), QColor(Qt::white).rgb());
}

void TestRelatorio::pdfTextoLongo()
{
    // A name wider than its column, even with the room the other columns
    // do not use, is cut with an ellipsis, on paper as in the model.
    QTemporaryDir pasta;
    // One title is enough, and its supplier name is made far too long for the column.
    QList<Titulo> t = TitulosPequenos().mid(0, 1);
    t[0].fornecedor = QStringLiteral("Comércio de Produtos de Beleza e Cosméticos Importados Ltda Distribuidora Regional "
                                     "do Interior Paulista e do Sul de Minas Gerais Unidade Atacadista Filial Centro");
    DadosRelatorio dados;
    Preencher(dados, t);
    const auto r = Relatorio(dados, 1, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    // The model keeps the whole name; it is shortened only when the text is composed for output.
    QCOMPARE(Detalhes(doc, QStringLiteral("qrdFornecedor")).first()->texto, t[0].fornecedor);
    SaidaRelatorio::TextoComposto composto;
    QVERIFY(SaidaRelatorio::ComporTexto(*Detalhes(doc, QStringLiteral("qrdFornecedor")).first(), composto));
    QVERIFY(composto.reticencias);
    // The width is measured with the ellipsis included and may pass the column by half a unit at
    // most.
    QVERIFY(composto.largura <= Detalhes(doc, QStringLiteral("qrdFornecedor")).first()->ret.width() + 0.5);
    const QString arquivo = pasta.filePath(QStringLiteral("longo.pdf"));
    r->Salvar(SalvarPdf, arquivo);
    const QString texto = PdfParaTexto(arquivo);
    // The start of the name survives in the PDF, the ellipsis character follows, and the end of
    // the name must be gone.
    QVERIFY2(texto.contains(QStringLiteral("Comércio de Produtos de Beleza e Cosm")), qPrintable(texto));
    QVERIFY(texto.contains(QChar(0x2026)));
    QVERIFY(!texto.contains(QStringLiteral("Filial Centro")));
    // Right-aligned amounts end at their column's right edge.
    const ItemPagina* valor = Detalhes(doc, QStringLiteral("lblValorItem")).first();
    // Reuses composto for the amount; the call has to fill it again before its position is read.
    QVERIFY(SaidaRelatorio::ComporTexto(*valor, composto));
    // Start of the text plus its width has to meet the right edge of the item.
    QVERIFY(qAbs(composto.origem.x() + composto.largura - valor->ret.right()) < 0.01);
}

// In the spreadsheet a group heading that holds a date is a date cell, and
// an empty date (a heading's or a row's) is an empty cell, not "-".
void TestRelatorio::planilhaDatasDosGrupos()
{
    QTemporaryDir pasta;
    QList<Titulo> t = TitulosPequenos();
    // Adds a fourth group whose due date is empty, so that its heading has no date to show.
    t.append({"NF-105", 3, "Lavanderia Central", QDate(2026, 12, 3), QDate(), {}, "10.0000", "0", "Sem tipo"});
    DadosRelatorio dados;
    Preencher(dados, t);
    const auto r = Relatorio(dados, 6, Dinheiro(2850), Dinheiro(20), Dinheiro(2870));
    const QString arquivo = pasta.filePath(QStringLiteral("datas.xlsx"));
    r->Salvar(SalvarPlanilha, arquivo);
    const QMap<QString, QString> c = LerPlanilha(arquivo);
    // A spreadsheet stores a date as the number of days since 30/12/1899, so 10/12/2026 is 46366.
    const auto serial = [](const QDate& d) { return QString::number(d.toJulianDay() - QDate(1899, 12, 30).toJulianDay()); };
    // Each heading's row: its caption, then its date.
    QStringList cabecalhos;
    QString linha102, linha105;
    // The map is sorted by reference as text. That matches the order on the sheet for the headings
    // because their row numbers have the same number of digits.
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        if (it.value() == QLatin1String("VENCIMENTO EM")) {
            // Collects what else stands on the heading's row. An empty cell has no entry in the
            // map, so a heading without a date gives an empty text.
            QStringList celulas;
            for (auto jt = c.cbegin(); jt != c.cend(); ++jt)
                if (Linha(jt.key()) == Linha(it.key()) && jt.key() != it.key())
                    celulas << jt.value();
            cabecalhos << celulas.join(QLatin1Char('|'));
        }
        if (it.value() == QLatin1String("NF-102"))
            linha102 = Linha(it.key());
        if (it.value() == QLatin1String("NF-105"))
            linha105 = Linha(it.key());
    }
    // Three date serials in group order, then nothing for the group without a due date.
    QCOMPARE(cabecalhos, (QStringList{serial(D1), serial(D2), serial(D3), QString()}));
    // Searches the whole sheet, since a dash in a date column would turn its cell into text.
    for (const QString& v : c.values())
        QVERIFY2(v != QLatin1String("-"), "um traço no lugar de uma data vazia");
    // NF-102 has no issue date: its cell is empty; NF-105's is a date.
    QVERIFY(!linha102.isEmpty());
    // Column D holds the issue date. Checking that the key is missing is stricter than comparing
    // with an empty text, which an unknown key gives too.
    QVERIFY(!c.contains(QStringLiteral("D") + linha102));
    QCOMPARE(c.value(QStringLiteral("D") + linha105), serial(QDate(2026, 12, 3)));
    // On paper the empty dates still read "-".
    const DocumentoRelatorio doc = r->Gerar();
    QVERIFY(doc.paginas.first().Textos().contains(QStringLiteral("-")));
}

void TestRelatorio::planilha()
{
    QTemporaryDir pasta;
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(40, 2)); // two pages
    const auto r = Relatorio(dados, 42, Dinheiro(440), Dinheiro(20), Dinheiro(460));
    const QString arquivo = pasta.filePath(QStringLiteral("titulos.xlsx"));
    r->Salvar(SalvarPlanilha, arquivo);
    // No file with the suffix .parcial may be left beside the finished one.
    QVERIFY(!QFile::exists(arquivo + QStringLiteral(".parcial")));
    const QMap<QString, QString> c = LerPlanilha(arquivo);
    QVERIFY2(!c.isEmpty(), "planilha vazia");
    // The report title takes the first row, the four company lines rows 2 to 5, and the period row
    // 6.
    QCOMPARE(c.value("A1"), QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR PERÍODO"));
    QCOMPARE(c.value("A2"), QStringLiteral("Salão Bela Vida"));
    QCOMPARE(c.value("A5"), QStringLiteral("CNPJ: 12.345.678/0001-90  |  IE: 123.456.789.110"));
    QCOMPARE(c.value("A6"), QStringLiteral("Vencimentos: 01/12/2026 a 31/12/2026"));
    // Column captions once, then the rows.
    QCOMPARE(c.value("A10"), QStringLiteral("TÍTULO"));
    QCOMPARE(c.value("I10"), QStringLiteral("TOTAL GERAL"));
    // Cells are counted over the whole sheet, so a caption or heading written again at the page
    // break would show up.
    int legendas = 0, repetidos = 0, detalhes = 0;
    QString linhaSubtotal;
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        if (it.value() == QStringLiteral("TÍTULO"))
            ++legendas;
        if (it.value() == QLatin1String("VENCIMENTO EM"))
            ++repetidos;
        // The sample's title numbers all start with A- or B-, which no other text on the sheet is
        // expected to do.
        if (it.value().startsWith(QLatin1String("A-")) || it.value().startsWith(QLatin1String("B-")))
            ++detalhes;
        // Keeps the first footer found, that of the 40 A titles; the second one must not replace
        // it.
        if (it.value() == QLatin1String("Subtotal do vencimento") && linhaSubtotal.isEmpty())
            linhaSubtotal = Linha(it.key());
    }
    // The captions are printed on both pages but belong on the sheet once.
    QCOMPARE(legendas, 1);
    QCOMPARE(repetidos, 2); // the header repeated on page 2 is left out
    QCOMPARE(detalhes, 42);
    QCOMPARE(c.value("A11"), QStringLiteral("VENCIMENTO EM"));
    QCOMPARE(c.value("A12"), QStringLiteral("A-001"));
    QCOMPARE(c.value("B12"), QStringLiteral("1")); // code as a number
    // The issue date 01/11/2026 as a day number, 46327.
    QCOMPARE(c.value("D12"), QString::number(QDate(2026, 11, 1).toJulianDay() - QDate(1899, 12, 30).toJulianDay()));
    // Compared as a number because the text written in the file may drop the zeros of "10.0000".
    QCOMPARE(c.value("G12").toDouble(), 10.0);
    QCOMPARE(c.value("H12").toDouble(), 0.5);
    QCOMPARE(c.value("I12").toDouble(), 10.5);
    // The first group sums 40 titles: 400 of value, 20 of interest and 420 in total.
    QCOMPARE(c.value("G" + linhaSubtotal).toDouble(), 400.0);
    QCOMPARE(c.value("H" + linhaSubtotal).toDouble(), 20.0);
    QCOMPARE(c.value("I" + linhaSubtotal).toDouble(), 420.0);
    // Summary: captions and the totals passed in.
    bool resumo = false;
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (it.value() == QStringLiteral("RESUMO DOS TÍTULOS")) {
            // The count and the totals stand on the row below the summary's title.
            const QString abaixo = QString::number(Linha(it.key()).toInt() + 1);
            QCOMPARE(c.value("A" + abaixo), QStringLiteral("42 título(s) apresentado(s)"));
            QCOMPARE(c.value("I" + abaixo).toDouble(), 460.0);
            resumo = true;
        }
    // The checks above run only when the title is found, so its absence has to fail here.
    QVERIFY(resumo);
}

void TestRelatorio::texto()
{
    DadosRelatorio dados;
    // The first three titles make two groups, and the second holds the title with neither amount
    // nor issue date.
    Preencher(dados, TitulosPequenos().mid(0, 3));
    const auto r = Relatorio(dados, 3, Dinheiro::DeTexto(u"1750.75"), Dinheiro::DeTexto(u"15"), Dinheiro::DeTexto(u"1765.75"));
    const ModeloRelatorio m = r->Modelo();
    // The pages are made from the model and the rows, without calling Gerar first.
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(m, r->Dados()));
    // One line per printed line, each text at its place (6 pixels a character).
    const QString esperado = QString::fromUtf8(
        "Salão Bela Vida                                                                                                                      CONTAS A PAGAR  |  TÍTULOS POR PERÍODO\n"
        "Rua das Flores, 120                                                                                                                    Vencimentos: 01/12/2026 a 31/12/2026\n"
        "Campinas - SP                                                                                             Situação: Títulos em aberto  |  Fornecedor: Todos os fornecedores\n"
        "CNPJ: 12.345.678/0001-90  |  IE: 123.456.789.110                                                                                               Emitido em: 17/12/2026 10:00\n"
        " TÍTULO         CÓD.     FORNECEDOR                                   EMISSÃO      BAIXA        TIPO DE BAIXA                        VALOR         JUROS       TOTAL GERAL\n"
        " VENCIMENTO EM      10/12/2026\n"
        " NF-100         1        Distribuidora Bela Pele                      20/11/2026   -            Sem tipo                          1.500,50          0,00          1.500,50\n"
        " NF-101         2        Cosméticos Aurora                            21/11/2026   -            Sem tipo                            250,25         10,00            260,25\n"
        "                                                                                                   Subtotal do vencimento         1.750,75         10,00          1.760,75\n"
        " VENCIMENTO EM      15/12/2026\n"
        " NF-102         0        Fornecedor não informado                     -            -            Sem tipo                              0,00          5,00              5,00\n"
        "                                                                                                   Subtotal do vencimento             0,00          5,00              5,00\n"
        "  RESUMO DOS TÍTULOS                                                                                                    VALOR DOS TÍTULOS      JUROS          TOTAL GERAL\n"
        "  3 título(s) apresentado(s)                                                                                                     1.750,75      15,00             1.765,75\n"
        "Contas a pagar por período  |  Lumiva Quirvel                                                                                                                      Página 1\n");
    // The whole page is compared, so a change to a column position, a width or a text of the model
    // needs the expected lines updated too.
    QCOMPARE(texto, esperado);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("titulos.txt"));
    r->Salvar(SalvarTexto, arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the same text in UTF-8, with nothing before or after it.
    QCOMPARE(QString::fromUtf8(f.readAll()), esperado);
    // Pages are separated by a form feed.
    DadosRelatorio muitos;
    Preencher(muitos, TitulosMuitos(50, 2));
    const auto r2 = Relatorio(muitos, 52, Dinheiro(), Dinheiro(), Dinheiro());
    const ModeloRelatorio m2 = r2->Modelo();
    const QString duas = SaidaRelatorio::Texto(FontePaginas::De(m2, r2->Dados()));
    // Two pages have one form feed, between them and not after the last.
    QCOMPARE(duas.count(QLatin1Char('\f')), 1);
    // What follows the form feed starts a new page, so the company header comes first again.
    QVERIFY(duas.section(QLatin1Char('\f'), 1).startsWith(QStringLiteral("Salão Bela Vida")));
    QVERIFY(duas.section(QLatin1Char('\f'), 1).contains(QStringLiteral("Página 2")));
}

void TestRelatorio::rtf()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(40, 2));
    const auto r = Relatorio(dados, 42, Dinheiro(), Dinheiro(), Dinheiro());
    const ModeloRelatorio m = r->Modelo();
    const QByteArray rtf = SaidaRelatorio::Rtf(FontePaginas::De(m, r->Dados()));
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // Braces open and close groups in RTF, so unequal counts would mean a broken file.
    QCOMPARE(rtf.count('{'), rtf.count('}'));
    QVERIFY(rtf.contains("\\landscape"));
    // Paper size in twentieths of a point: 16838 by 11906 is A4 on its side.
    QVERIFY(rtf.contains("\\paperw16838\\paperh11906"));
    // One break for two pages. The line end in the search keeps out longer control words that
    // begin with \page.
    QCOMPARE(rtf.count("\\page\n"), 1);
    // RTF is written in ASCII: a character beyond it goes as its decimal code, 227 for ã and 205
    // for Í, followed by a question mark for readers that do not know it.
    QVERIFY(rtf.contains("Sal\\u227?o Bela Vida"));
    QVERIFY(rtf.contains("T\\u205?TULO"));
    QVERIFY(rtf.contains("Subtotal do vencimento"));
    QVERIFY(rtf.contains("\\tqr\\tx")); // amounts on right tab stops
    QVERIFY(rtf.contains("\\cbpat4")); // the dark column band
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("titulos.rtf"));
    r->Salvar(SalvarRtf, arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Saving has to produce the same bytes as the direct call. With the clock fixed, the issue
    // time cannot differ between the two.
    QCOMPARE(f.readAll(), rtf);
}

void TestRelatorio::impressoraPdf()
{
    QTemporaryDir pasta;
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    // Qt writes to a PDF file here in place of a device, so the printing path runs without a
    // printer.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QString arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    impressora.setOutputFileName(arquivo);
    // Prints pages already generated, whereas the text and RTF tests give the model and its rows.
    SaidaRelatorio::ImprimirEm(impressora, FontePaginas::De(doc));
    const QString texto = PdfParaTexto(arquivo);
    QVERIFY(texto.contains(QStringLiteral("Distribuidora Bela Pele")));
    // The total of the 10/12 group, 1750.75 + 10.00.
    QVERIFY(texto.contains(QStringLiteral("1.760,75")));
    QVERIFY(texto.contains(QStringLiteral("Página 1")));
}

void TestRelatorio::impressoraInexistente()
{
    // A print system that does not answer (here: none at that address) is
    // reported as such, at once; a printer the print system does not know
    // is tested against a queue of its own in test_impressao_cups.
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    // An empty folder, so the socket path inside it is certain not to exist.
    QTemporaryDir semCups;
    // CUPS reads its server address from this variable, and a path there means a local socket.
    qputenv("CUPS_SERVER", QFile::encodeName(semCups.filePath(QStringLiteral("nenhum.sock"))));
    // Runs however the test ends, a failed check included. The variable belongs to the whole
    // process, and the failure noted by FilasImpressao would otherwise reach later tests.
    const auto restaurar = qScopeGuard([] {
        qunsetenv("CUPS_SERVER");
        FilasImpressao::EsquecerFalha();
    });
    QString msg;
    try {
        r->Imprimir(QStringLiteral("Impressora Que Não Existe"));
    } catch (const ErroSistema& e) {
        msg = e.Mensagem();
    }
    QVERIFY2(msg.contains(QStringLiteral("não está respondendo")), qPrintable(msg));
    // The test seam receives the pages and the printer name instead.
    QString nome = QStringLiteral("<nada>");
    int paginas = 0;
    // Once a hook is set, Imprimir hands the pages to it, so the call below works although no
    // printer exists.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString& n) {
        nome = n;
        // percorrer calls back once per page, so the counter ends as the number of pages.
        f.percorrer([&](const PaginaRelatorio&) { ++paginas; });
    });
    r->Imprimir(QStringLiteral("Balcão"));
    QCOMPARE(nome, QStringLiteral("Balcão"));
    QCOMPARE(paginas, 1);
}

void TestRelatorio::imagem()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    // At 96 dots per inch one pixel equals one unit of the model, so item positions can be used as
    // pixel positions below.
    const QImage img = SaidaRelatorio::Imagem(doc.folha, doc.paginas.first(), 96);
    QCOMPARE(img.width(), qRound(doc.folha.tamanho.width()));
    // The dark column band is painted where the model puts it.
    const ItemPagina* banda = doc.paginas.first().Itens(Banda::Colunas, ItemPagina::Retangulo).first();
    // Two pixels from the left edge, at mid height, is inside the band and clear of its first
    // caption.
    const QColor meio = img.pixelColor(qRound(banda->ret.left() + 2), qRound(banda->ret.center().y()));
    QCOMPARE(meio.rgb(), QColor(0x11, 0x18, 0x27).rgb());
    // The margins stay white.
    QCOMPARE(img.pixelColor(5, 5).rgb(), QColor(Qt::white).rgb());
}

void TestRelatorio::gravacaoFalha()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    // The four types are tried one after the other, since each must report a failed write in the
    // same way.
    for (TipoSalvar t : {SalvarPdf, SalvarRtf, SalvarPlanilha, SalvarTexto}) {
        // The folder does not exist, so the file cannot be created.
        const QString arquivo = QStringLiteral("/pasta/que/nao/existe/rel.") + ExtensaoTipoSalvar(t);
        QString msg;
        try {
            r->Salvar(t, arquivo);
        } catch (const ErroSistema& e) {
            msg = e.Mensagem();
        }
        // Only the start is compared, which has to name the file; what follows it is left open.
        QVERIFY2(msg.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo)), qPrintable(msg));
    }
}

// ---------------------------------------------------------------------------
// The report form table
// ---------------------------------------------------------------------------
void TestRelatorio::membros()
{
    const auto& m = MembrosRelatorio();
    // Adding or removing a report form means updating this number and the counts per kind below,
    // which sum to it: 14 + 9 + 3 + 8.
    QCOMPARE(m.size(), 34);
    QHash<TipoMembro, int> porTipo;
    int pdf = 0, paisagem = 0;
    QSet<QString> nomes;
    for (const MembroRelatorio& r : m) {
        porTipo[r.tipo]++;
        pdf += r.pdfPadrao ? 1 : 0;
        paisagem += r.paisagem ? 1 : 0;
        nomes.insert(r.formulario);
    }
    // As many different names as entries, so no form is listed twice.
    QCOMPARE(nomes.size(), 34);
    QCOMPARE(porTipo.value(TipoMembro::ConsultaCabecalhoTotais), 14);
    QCOMPARE(porTipo.value(TipoMembro::ConsultaFiltros), 9);
    QCOMPARE(porTipo.value(TipoMembro::Chaves), 3);
    QCOMPARE(porTipo.value(TipoMembro::Antigo), 8);
    // Forms that propose PDF when saving; the remaining ones start with another type or offer
    // none.
    QCOMPARE(pdf, 11);
    // The commission report is printed across the page: its nine columns and
    // its filter line do not fit a portrait sheet.
    QCOMPARE(paisagem, 8);
    QVERIFY(MembroRelatorioDe(QStringLiteral("TFormComissaoQui"))->paisagem);
    // Every form with Configurar offers all four types, except the sale coupon.
    for (const MembroRelatorio& r : m)
        if (r.tipo != TipoMembro::Antigo && r.formulario != QLatin1String("TFormReImpCupom"))
            QCOMPARE(r.salvar, static_cast<unsigned>(SalvarTodos));
    // The types a form may save are flags joined in one number, so an exact comparison also
    // catches a type too many.
    QCOMPARE(MembroRelatorioDe("TFormReImpCupom")->salvar, static_cast<unsigned>(SalvarNenhum));
    QCOMPARE(MembroRelatorioDe("TFormFecMesQui2")->salvar, static_cast<unsigned>(SalvarTodos));
    QCOMPARE(MembroRelatorioDe("TFormMinQui")->salvar, static_cast<unsigned>(SalvarRtf | SalvarPlanilha | SalvarTexto));
    QCOMPARE(MembroRelatorioDe("TFormRelRPerQui")->salvar, static_cast<unsigned>(SalvarRtf | SalvarPlanilha | SalvarTexto));
    QCOMPARE(MembroRelatorioDe("TFormApuQui")->salvar, static_cast<unsigned>(SalvarTexto));
    for (const char* nenhum : {"TFormImpCheque", "TFormEtiqSimpQui", "TFormHisEtiQui", "TFormHisEtiQui2"})
        QCOMPARE(MembroRelatorioDe(nenhum)->salvar, static_cast<unsigned>(SalvarNenhum));
    // The form's name is found whatever its letter case.
    QVERIFY(MembroRelatorioDe("tformrelpperqui")->paisagem);
    QCOMPARE(MembroRelatorioDe("TFormRelPPerQui")->abertoPor, QStringLiteral("TFormRelPeriodoX"));
    // An unknown name gives a null pointer, so callers have to test the answer.
    QVERIFY(!MembroRelatorioDe("TFormNaoExiste"));
    // A form that was not configured has no rows to read and gives no pages.
    QVERIFY(TFormRelPPerQui().Gerar().paginas.isEmpty());
    // Configurar's arguments: none for the older kind; the full-header forms
    // take their data first and then the four header texts.
    const QStringList cabecalho{"AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento"};
    for (const MembroRelatorio& r : m) {
        // Works in both directions: older forms list no arguments, and the other kinds list at
        // least one.
        QCOMPARE(r.argumentos.isEmpty(), r.tipo == TipoMembro::Antigo);
        // The data set is argument 0, so the four header texts are expected at positions 1 to 4.
        if (r.tipo == TipoMembro::ConsultaCabecalhoTotais && r.cabecalho == FormaCabecalho::Completo)
            QVERIFY2(r.argumentos.mid(1, 4) == cabecalho, qPrintable(r.formulario));
    }
    QCOMPARE(MembroRelatorioDe("TFormRelPBaiQui")->argumentos,
             QStringList({"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial",
                          "ADataFinal", "ATipoBaixa", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalPago"}));
    // The two forms must take the same arguments in the same order.
    QCOMPARE(MembroRelatorioDe("TFormRelRPCli")->argumentos, MembroRelatorioDe("TFormRelPPerQui")->argumentos);
    QCOMPARE(MembroRelatorioDe("TFormDespQui")->argumentos, QStringList({"ACaixaInicial", "ACaixaFinal"}));
}

void TestRelatorio::salvarPadrao_data()
{
    QTest::addColumn<QString>("formulario");
    QTest::addColumn<int>("padrao");
    QTest::addColumn<QStringList>("filtros");
    // filtros also fixes the order in the save dialog: the default type comes first.
    QTest::newRow("landscape, RTF first") << "TFormRelPPerQui" << int(SalvarRtf)
                                         << QStringList{"Documento RTF (*.rtf)", "Arquivo PDF (*.pdf)",
                                                        "Planilha do Excel (*.xlsx)", "Arquivo de texto (*.txt)"};
    QTest::newRow("PDF by default") << "TFormListCliQui" << int(SalvarPdf)
                                    << QStringList{"Arquivo PDF (*.pdf)", "Documento RTF (*.rtf)",
                                                   "Planilha do Excel (*.xlsx)", "Arquivo de texto (*.txt)"};
    // This form does not save PDF, so the list has three entries and starts with RTF.
    QTest::newRow("older, no PDF") << "TFormMinQui" << int(SalvarRtf)
                                   << QStringList{"Documento RTF (*.rtf)", "Planilha do Excel (*.xlsx)",
                                                  "Arquivo de texto (*.txt)"};
    QTest::newRow("text only") << "TFormApuQui" << int(SalvarTexto) << QStringList{"Arquivo de texto (*.txt)"};
    QTest::newRow("coupon") << "TFormReImpCupom" << int(SalvarNenhum) << QStringList{};
    // The form's PDF preference has no effect here, because it offers no type to save: no default
    // and no filter.
    QTest::newRow("labels flagged PDF") << "TFormEtiqSimpQui" << int(SalvarNenhum) << QStringList{};
}

void TestRelatorio::salvarPadrao()
{
    QFETCH(QString, formulario);
    QFETCH(int, padrao);
    QFETCH(QStringList, filtros);
    const MembroRelatorio* m = MembroRelatorioDe(formulario);
    QVERIFY(m);
    // The default is compared as a number because the table column holds an int.
    QCOMPARE(int(m->SalvarPadrao()), padrao);
    QStringList f;
    // TiposSalvar gives the order in which the types are offered, and the texts are compared in
    // that order.
    for (TipoSalvar t : m->TiposSalvar())
        f.append(FiltroTipoSalvar(t));
    QCOMPARE(f, filtros);
}

// ---------------------------------------------------------------------------
// Preview
// ---------------------------------------------------------------------------
void TestRelatorio::previaNavegaEZoom()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(90, 10));
    const auto r = Relatorio(dados, 100, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    // The preview takes the finished pages and the form's entry in the table, which decides what
    // it may save.
    TFormPreviaRelatorio previa(doc, r->Membro());
    previa.resize(1200, 800);
    previa.show();
    QVERIFY(QTest::qWaitForWindowExposed(&previa));
    QCOMPARE(previa.cbZoom->currentText(), QStringLiteral("Largura da página"));
    // Zoomed to the page width: the sheet fills the visible width.
    const int vista = previa.areaPagina->viewport()->width();
    // A few pixels of difference are allowed between the sheet and the visible width.
    QVERIFY(qAbs(previa.folhaPrevia->width() - vista) <= 4);
    QCOMPARE(previa.lblPagina->text(), QStringLiteral("Página 1 de %1").arg(doc.paginas.size()));
    // There is nothing before the first page, so the button for going back is off.
    QVERIFY(!previa.btnAnterior->isEnabled());
    QTest::mouseClick(previa.btnProxima, Qt::LeftButton);
    QCOMPARE(previa.PaginaAtual(), 1);
    QTest::mouseClick(previa.btnUltima, Qt::LeftButton);
    // PaginaAtual counts from 0 while the label counts from 1.
    QCOMPARE(previa.PaginaAtual(), static_cast<int>(doc.paginas.size()) - 1);
    QVERIFY(!previa.btnProxima->isEnabled());
    QTest::mouseClick(previa.btnPrimeira, Qt::LeftButton);
    QCOMPARE(previa.PaginaAtual(), 0);
    previa.cbZoom->setCurrentText(QStringLiteral("100%"));
    QCOMPARE(previa.Zoom(), 1.0);
    // At 100% the widget is the sheet's width plus 24 pixels of surround, rounded up.
    QCOMPARE(previa.folhaPrevia->width(), qCeil(doc.folha.tamanho.width() + 24));
    previa.cbZoom->setCurrentText(QStringLiteral("Página inteira"));
    // The whole page has to fit in the visible height, within two pixels.
    QVERIFY(previa.folhaPrevia->height() <= previa.areaPagina->viewport()->height() + 2);
    // The page drawn on screen is the page of the model.
    const QImage tela = previa.folhaPrevia->grab().toImage();
    // A point at the middle near the top must differ from the grey of the surround, so the sheet
    // itself is drawn there.
    QVERIFY(tela.pixelColor(tela.width() / 2, 20) != QColor(0x80, 0x80, 0x80));
}

void TestRelatorio::previaLocaliza()
{
    // No database is needed; the environment is there to record dialogs instead of leaving one
    // open.
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    RegistroDialogos& registro = *ambiente.Dialogos;
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(50, 2));
    const auto r = Relatorio(dados, 52, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    TFormPreviaRelatorio previa(doc, r->Membro());
    // Typed in lower case although the report prints "Subtotal", so the search ignores case.
    QTest::keyClicks(previa.edLocalizar, QStringLiteral("subtotal"));
    QTest::keyClick(previa.edLocalizar, Qt::Key_Return);
    // Both footers are on the second page, index 1, and finding one also brings the preview to
    // that page.
    QCOMPARE(previa.PaginaAchada(), 1);
    QCOMPARE(previa.PaginaAtual(), 1);
    QCOMPARE(doc.paginas.at(1).itens.at(previa.ItemAchado()).texto, QStringLiteral("Subtotal do vencimento"));
    // Remembered to recognise the first match when the search comes round to it.
    const int primeiro = previa.ItemAchado();
    QTest::mouseClick(previa.btnLocalizar, Qt::LeftButton);
    // The second group's footer comes later among the items of the same page.
    QVERIFY(previa.ItemAchado() > primeiro); // the next one
    QTest::mouseClick(previa.btnLocalizar, Qt::LeftButton);
    QCOMPARE(previa.ItemAchado(), primeiro); // round again
    // Starting again from the top is silent; a message appears only when the text is nowhere.
    QVERIFY(registro.Registros().isEmpty());
    previa.edLocalizar->clear();
    QTest::keyClicks(previa.edLocalizar, QStringLiteral("xyz inexistente"));
    QTest::keyClick(previa.edLocalizar, Qt::Key_Return);
    // A failed search clears the earlier match, so -1 and not the last page found.
    QCOMPARE(previa.PaginaAchada(), -1);
    QCOMPARE(TextoCaixa(registro), QStringLiteral("O texto \"xyz inexistente\" não foi encontrado."));
}

void TestRelatorio::previaSalva()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    RegistroDialogos& registro = *ambiente.Dialogos;
    QTemporaryDir pasta;
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    // Uses the entry of another form on purpose: it offers all four types and starts with PDF,
    // while the payables form starts with RTF.
    TFormPreviaRelatorio previa(doc, MembroRelatorioDe("TFormListCliQui"));
    QVERIFY(!previa.btnSalvar->isHidden());
    QStringList filtros;
    QString filtroInicial;
    const QString semExtensao = pasta.filePath(QStringLiteral("lista"));
    QString proposto;
    // The handler is queued before the click because the dialog is modal: it runs while the dialog
    // is open, and its answer becomes the dialog's result.
    registro.Depois([&](QDialog& d) {
        // The cast relies on the next dialog being the file dialog; its recorded class is compared
        // after the click.
        auto& fd = static_cast<QFileDialog&>(d);
        proposto = QFileInfo(fd.selectedFiles().value(0)).fileName();
        filtros = fd.nameFilters();
        filtroInicial = fd.selectedNameFilter();
        // Only the bare name is given, so the preview has to add the extension itself.
        fd.selectFile(semExtensao);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(previa.btnSalvar, Qt::LeftButton);
    QCOMPARE(registro.Registros().first().classe, QStringLiteral("QFileDialog"));
    // The name is built from the report title and the day of the fixed clock.
    QCOMPARE(proposto, NomeArquivoRelatorio(doc.folha.titulo, Relogio::Hoje()) + QStringLiteral(".pdf"));
    // The bar of the title cannot stay in a file name on every system, so it has become a dash.
    QVERIFY(proposto.startsWith(QStringLiteral("CONTAS A PAGAR - TÍTULOS POR PERÍODO ")));
    QCOMPARE(filtroInicial, QStringLiteral("Arquivo PDF (*.pdf)"));
    QCOMPARE(filtros.size(), 4);
    // The extension of the chosen type is added.
    QVERIFY(PdfParaTexto(semExtensao + QStringLiteral(".pdf")).contains(QStringLiteral("Lavanderia Central")));
    // Choosing the spreadsheet.
    registro.Depois([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        // Choosing another filter has to change the format written, not only the extension.
        fd.selectNameFilter(QStringLiteral("Planilha do Excel (*.xlsx)"));
        fd.selectFile(pasta.filePath(QStringLiteral("lista.xlsx")));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(previa.btnSalvar, Qt::LeftButton);
    // The sheet is read back, so this proves real contents and not just a file with the right
    // name.
    QVERIFY(LerPlanilha(pasta.filePath(QStringLiteral("lista.xlsx"))).values().contains(QStringLiteral("Lavanderia Central")));
    // Cancelling writes nothing.
    registro.Depois([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(previa.btnSalvar, Qt::LeftButton);
    // The PDF and the spreadsheet from before; the cancelled save added no third file.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
}

// A typed extension of a type offered chooses that type, whatever filter
// the dialog shows; an unknown or missing one gets the chosen type's.
void TestRelatorio::previaSalvaPelaExtensao_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("inicio"); // the first bytes of the file written
    const QString rtf = QStringLiteral("Documento RTF (*.rtf)");
    const QString texto = QStringLiteral("Arquivo de texto (*.txt)");
    // The typed extension wins over the filter, and the first bytes show that the contents follow
    // it too.
    QTest::newRow("pdf com rtf escolhido") << rtf << "devedores.pdf" << "devedores.pdf" << "%PDF";
    // Upper case is recognised, and the name stays as the user typed it.
    QTest::newRow("PDF maiusculo com texto") << texto << "devedores.PDF" << "devedores.PDF" << "%PDF";
    // A spreadsheet is a zip archive, and those start with PK.
    QTest::newRow("xlsx com rtf") << rtf << "devedores.xlsx" << "devedores.xlsx" << "PK";
    // Plain text has no signature, so inicio stays empty and the test looks for the report's
    // words.
    QTest::newRow("txt com rtf") << rtf << "devedores.txt" << "devedores.txt" << "";
    QTest::newRow("rtf com texto") << texto << "devedores.rtf" << "devedores.rtf" << "{\\rtf";
    QTest::newRow("sem extensao") << rtf << "devedores" << "devedores.rtf" << "{\\rtf";
    // ".2026" is not an extension on offer, so it counts as part of the name and .rtf is added
    // after it.
    QTest::newRow("extensao desconhecida") << rtf << "devedores.2026" << "devedores.2026.rtf" << "{\\rtf";
}

void TestRelatorio::previaSalvaPelaExtensao()
{
    QFETCH(QString, filtro);
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    QFETCH(QString, inicio);
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    QTemporaryDir pasta;
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    TFormPreviaRelatorio previa(doc, MembroRelatorioDe("TFormListCliQui"));
    ambiente.Dialogos->Depois([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        // Sets the filter first and the name after it, so each row controls both what is selected
        // and what is typed.
        fd.selectNameFilter(filtro);
        fd.selectFile(pasta.filePath(digitado));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(previa.btnSalvar, Qt::LeftButton);
    // The folder must hold this one file, so a second one under another name would be noticed as
    // well.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{gravado});
    QFile f(pasta.filePath(gravado));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    if (inicio.isEmpty()) // text: the report's words, no file format's marks
        QVERIFY(conteudo.contains("Lavanderia Central") && !conteudo.startsWith("{\\rtf") && !conteudo.startsWith("%PDF"));
    else
        QVERIFY2(conteudo.startsWith(inicio.toLatin1()), conteudo.left(16).constData());
}

// Opened maximised over the work area and zoomed to the page width, which
// follows the window's real size.
void TestRelatorio::previaAbreMaximizada()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosMuitos(30, 10));
    const auto r = Relatorio(dados, 40, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    TFormPreviaRelatorio previa(doc, r->Membro());
    // No size is set here, unlike in the navigation test, so the window opens the way it does for
    // a user.
    previa.show();
    QVERIFY(QTest::qWaitForWindowExposed(&previa));
    QVERIFY(previa.windowState() & Qt::WindowMaximized);
    const QRect area = previa.screen()->availableGeometry();
    // Eight pixels are allowed for the window's frame.
    QVERIFY2(previa.frameGeometry().width() >= area.width() - 8 && previa.frameGeometry().height() >= area.height() - 8,
             qPrintable(QStringLiteral("%1x%2").arg(previa.frameGeometry().width()).arg(previa.frameGeometry().height())));
    QCOMPARE(previa.cbZoom->currentText(), QStringLiteral("Largura da página"));
    // The size on screen arrives through events after show(), so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(qAbs(previa.folhaPrevia->width() - previa.areaPagina->viewport()->width()) <= 4);
    // Guards against a zoom worked out from the small size a window has before it is laid out.
    QVERIFY(previa.Zoom() > 0.5);
    // A window restored to a smaller size keeps the sheet at its width.
    previa.setWindowState(Qt::WindowNoState);
    // After leaving the maximised state, the page-width zoom has to follow the new size without
    // being chosen again.
    previa.resize(640, 480);
    QTRY_VERIFY(qAbs(previa.folhaPrevia->width() - previa.areaPagina->viewport()->width()) <= 4);
}

// The save dialog proposes the report's title and the day, not the form's
// class name.
void TestRelatorio::nomeArquivoProposto_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("partes") << "CONTAS A PAGAR  |  TÍTULOS POR PERÍODO" << "CONTAS A PAGAR - TÍTULOS POR PERÍODO 17-12-2026";
    QTest::newRow("simples") << "FICHA DO FORNECEDOR" << "FICHA DO FORNECEDOR 17-12-2026";
    // A slash becomes a dash and a colon is dropped, since neither may stand in a file name on
    // every system.
    QTest::newRow("barras e dois pontos") << "Saída p/Fornecedor: 12/2026" << "Saída p-Fornecedor 12-2026 17-12-2026";
    QTest::newRow("sem titulo") << "" << "Relatório 17-12-2026";
    // Nothing is left once the separators are removed, so the result is the same as for an empty
    // title.
    QTest::newRow("so separadores") << " | / " << "Relatório 17-12-2026";
    // Dots and colons used as ornaments go from both ends, while the dash inside the title stays.
    QTest::newRow("legenda com enfeites") << ".: Mala Direta - Etiquetas Endereços :."
                                          << "Mala Direta - Etiquetas Endereços 17-12-2026";
    QTest::newRow("ponto inicial") << ".: Etiquetas Simples" << "Etiquetas Simples 17-12-2026";
    QTest::newRow("dois pontos em volta") << "::  Gera Etiquetas ::" << "Gera Etiquetas 17-12-2026";
    // Only the ends are cleaned: the parentheses and the hyphen belong to the text.
    QTest::newRow("parenteses") << "::  Gerar E-mails (endereços) ::" << "Gerar E-mails (endereços) 17-12-2026";
    QTest::newRow("quebra de linha") << "COMPROVANTE\nDE MOVIMENTO" << "COMPROVANTE DE MOVIMENTO 17-12-2026";
    // Line breaks and runs of spaces become a single space, and those at the ends disappear.
    QTest::newRow("quebras e espacos") << "  RELATÓRIO \r\n DE  VENDAS\n" << "RELATÓRIO DE VENDAS 17-12-2026";
}

void TestRelatorio::nomeArquivoProposto()
{
    QFETCH(QString, titulo);
    QFETCH(QString, nome);
    // The day is passed in, so this function is tested without the clock.
    QCOMPARE(NomeArquivoRelatorio(titulo, QDate(2026, 12, 17)), nome);
}

void TestRelatorio::previaImprime()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    RegistroDialogos& registro = *ambiente.Dialogos;
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const auto r = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro());
    const DocumentoRelatorio doc = r->Gerar();
    TFormPreviaRelatorio previa(doc, r->Membro());
    QStringList impressoes;
    // Each page is noted as "printer:page label", which records both what was printed and where.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString& nome) {
        f.percorrer([&](const PaginaRelatorio& p) { impressoes.append(nome + QLatin1Char(':') + p.Item("sysPagina")->texto); });
    });
    // Cancelled: nothing printed.
    registro.Depois([](QDialog& d) {
        // The dialog is closed by its own button, and the handler returns the result which that
        // click set.
        QTest::mouseClick(static_cast<TFormEscolherImpressora&>(d).btnCancelar, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(previa.btnImprimir, Qt::LeftButton);
    QVERIFY(impressoes.isEmpty());
    registro.Depois([](QDialog& d) {
        auto& e = static_cast<TFormEscolherImpressora&>(d);
        // The entry is added by the test, so it does not depend on the printers installed on the
        // machine.
        e.cbImpressora->addItem(QStringLiteral("Escritório"));
        e.cbImpressora->setCurrentText(QStringLiteral("Escritório"));
        QTest::mouseClick(e.btnOk, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(previa.btnImprimir, Qt::LeftButton);
    QCOMPARE(registro.Registros().last().classe, QStringLiteral("TFormEscolherImpressora"));
    // One page went to the chosen printer, and the cancelled attempt added nothing to the list.
    QCOMPARE(impressoes, QStringList{QStringLiteral("Escritório:Página 1")});
}

void TestRelatorio::previaSemSalvar()
{
    DadosRelatorio dados;
    Preencher(dados, TitulosPequenos());
    const DocumentoRelatorio doc = Relatorio(dados, 5, Dinheiro(), Dinheiro(), Dinheiro())->Gerar();
    TFormPreviaRelatorio cupom(doc, MembroRelatorioDe("TFormReImpCupom"));
    // The coupon offers no type to save, so the button is hidden and not just disabled.
    QVERIFY(cupom.btnSalvar->isHidden());
    // Without an entry in the table there is nothing to say which types are allowed, and saving is
    // left out in the same way.
    TFormPreviaRelatorio semMembro(doc, nullptr);
    QVERIFY(semMembro.btnSalvar->isHidden());
}

// ---------------------------------------------------------------------------
// The filter screen
// ---------------------------------------------------------------------------
void TestRelatorio::filtroSemConexao()
{
    // Precondition: no environment may be alive, since the constructor is expected to fail for
    // lack of the main connection.
    QVERIFY(!TLOGON::Instancia());
    QString msg;
    try {
        // The constructor itself throws, so no half-built window is left to close.
        TFormRelPeriodoX tela;
    } catch (const ErroSistema& e) {
        msg = e.Mensagem();
    }
    QCOMPARE(msg, QStringLiteral("A conexão principal do sistema não está disponível."));
}

void TestRelatorio::filtroAbreComMesAtual()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QCOMPARE(tela.objectName(), QStringLiteral("TFormRelPeriodoX"));
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Títulos por período"));
    // The period opens on the first day of the current month and ends today, which is the 17th by
    // the fixed clock.
    QCOMPARE(tela.dtInicial->date(), QDate(2026, 12, 1));
    QCOMPARE(tela.dtFinal->date(), QDate(2026, 12, 17));
    QCOMPARE(tela.cbSituacao->currentText(), QStringLiteral("Em aberto"));
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("0"));
    // The supplier's name is read from the tooltip in these tests.
    QCOMPARE(tela.lblFornecedorNome->toolTip(), QStringLiteral("Todos os fornecedores"));
    // The window queries on opening, so its list is current before any key is pressed.
    QVERIFY(tela.ConsultaAtual());
    QVERIFY(tela.findChild<QTableView*>(QStringLiteral("gridTitulos")));
    // Open titles due from 01/12 to 17/12: NF-100, NF-101, NF-102, NF-104.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 4);
    // Ordered by due date, then supplier name.
    QCOMPARE(tela.ModeloGrade()->Texto(0, 2), QStringLiteral("NF-101"));
    QCOMPARE(tela.ModeloGrade()->Texto(1, 2), QStringLiteral("NF-100"));
    QCOMPARE(tela.ModeloGrade()->Texto(0, 0), QStringLiteral("05/12/2026"));
    QCOMPARE(tela.ModeloGrade()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("TOTAL"));
    QCOMPARE(tela.ModeloGrade()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("VENCIMENTO"));
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("4 título(s) encontrado(s)."));
    QCOMPARE(tela.lblQuantidade->text(), QStringLiteral("4"));
    // 1500.50 + 250.25 + 89.90, with NF-102 adding nothing because its amount is null.
    QCOMPARE(tela.lblValor->text(), QStringLiteral("R$ 1.840,65"));
    QCOMPARE(tela.lblJuros->text(), QStringLiteral("R$ 16,10"));
    // The value plus 16.10 of interest, made of 10 + 5 + 1.10.
    QCOMPARE(tela.lblTotal->text(), QStringLiteral("R$ 1.856,75"));
    QVERIFY(tela.btnVisualizar->isEnabled());
    // The one visible button opens the preview although it reads "Imprimir"; the direct print
    // button is hidden.
    QCOMPARE(tela.btnVisualizar->text(), QStringLiteral("Imprimir"));
    QVERIFY(tela.btnImprimir->isHidden());
    QVERIFY(registro.Registros().isEmpty());
}

void TestRelatorio::filtroAlteradoFicaDesatualizado()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    QCOMPARE(tela.ModeloGrade()->rowCount(), 4);
    // "Todos": one key down twice in the situation box.
    QTest::keyClick(tela.cbSituacao, Qt::Key_Down);
    QTest::keyClick(tela.cbSituacao, Qt::Key_Down);
    QCOMPARE(tela.cbSituacao->currentText(), QStringLiteral("Todos"));
    // Changing a filter only marks the list as out of date; nothing is queried until the user
    // asks.
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Filtros alterados. Clique em Atualizar."));
    QVERIFY(!tela.btnVisualizar->isEnabled());
    // The grid and the totals keep the previous result.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 4);
    // The old count has to stay beside the old rows, so the two still agree with each other.
    QCOMPARE(tela.lblQuantidade->text(), QStringLiteral("4"));
    // F5 is pressed with the focus in the combo box, so the shortcut has to work from inside a
    // field.
    QTest::keyClick(tela.cbSituacao, Qt::Key_F5);
    QVERIFY(tela.ConsultaAtual());
    // NF-103, paid on 12/12, joins the four open titles.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 5);
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("5 título(s) encontrado(s)."));
    QVERIFY(tela.btnVisualizar->isEnabled());
    // A date change too.
    QTest::keyClick(tela.dtFinal, Qt::Key_Down);
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Filtros alterados. Clique em Atualizar."));
    QVERIFY(registro.Registros().isEmpty());
}

void TestRelatorio::filtroEnterAtualiza()
{
    AmbientePagar ambiente;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    Digitar(tela.edFornecedorCodigo, QStringLiteral("2"));
    // Typing alone makes the list out of date, before Enter is pressed.
    QVERIFY(!tela.ConsultaAtual());
    QTest::keyClick(tela.edFornecedorCodigo, Qt::Key_Return);
    // Enter in the code field refreshes the list instead of closing the dialog.
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(tela.ModeloGrade()->rowCount(), 2); // NF-101 and NF-104
    QCOMPARE(tela.lblFornecedorNome->toolTip(), QStringLiteral("Cosméticos Aurora"));
    // 250.25 of NF-101 plus 89.90 of NF-104. NF-110 belongs to the same supplier but is due in
    // January.
    QCOMPARE(tela.lblValor->text(), QStringLiteral("R$ 340,15"));
}

void TestRelatorio::ctrlRAtualizaEVisualiza()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    tela.cbSituacao->setCurrentIndex(2); // "Todos"
    QVERIFY(!tela.ConsultaAtual());
    QStringList textos;
    int paginas = 0;
    // Answers the preview while it is open. For any other dialog it returns -1, so the checks
    // after the shortcut fail instead of the cast.
    registro.Depois([&](QDialog& d) {
        auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d);
        if (!previa)
            return -1;
        paginas = previa->Paginas();
        QTest::keyClicks(previa->edLocalizar, QStringLiteral("NF-103"));
        QTest::keyClick(previa->edLocalizar, Qt::Key_Return);
        // NF-103 is a paid title, so finding it proves that the preview shows the refreshed rows
        // and not those from the opening filter.
        textos.append(previa->PaginaAchada() == 0 ? QStringLiteral("achou") : QStringLiteral("nao achou"));
        QTest::mouseClick(previa->btnFechar, Qt::LeftButton);
        return d.result();
    });
    // The shortcut acts although the button is disabled: refresh, then preview.
    QVERIFY(!tela.btnVisualizar->isEnabled());
    QTest::keyClick(tela.cbSituacao, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(tela.ModeloGrade()->rowCount(), 5);
    // One dialog only: the refresh itself shows nothing.
    QCOMPARE(registro.Registros().size(), 1);
    QCOMPARE(registro.Registros().first().classe, QStringLiteral("TFormPreviaRelatorio"));
    QCOMPARE(paginas, 1);
    QCOMPARE(textos, QStringList{QStringLiteral("achou")});
    // The button itself opens the preview too; the report shows the screen's header and filters.
    DocumentoRelatorio visto;
    registro.Depois([&](QDialog& d) {
        auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d);
        // Looks for the sheet widget inside the preview, which is enough to know that the button
        // opened it with a page.
        textos = previa ? previa->findChild<FolhaPrevia*>() ? QStringList{QStringLiteral("folha")} : QStringList{}
                        : QStringList{};
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(tela.btnVisualizar, Qt::LeftButton);
    QCOMPARE(registro.Registros().size(), 2);
    QCOMPARE(textos, QStringList{QStringLiteral("folha")});
}

void TestRelatorio::ctrlRSemTitulos()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    // A month without titles. Both dates are changed, so the list is out of date when the shortcut
    // is pressed.
    tela.dtInicial->setDate(QDate(2025, 1, 1));
    tela.dtFinal->setDate(QDate(2025, 1, 31));
    QTest::keyClick(tela.dtFinal, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Nenhum título encontrado para os filtros."));
    // The query ran and found nothing, so a message takes the place of the preview; the dialogs
    // recorded hold no other text.
    QCOMPARE(registro.Textos(), QStringList{QStringLiteral("Nenhum título foi encontrado para os filtros informados.")});
    QCOMPARE(registro.Registros().first().titulo, QStringLiteral("Informação"));
    QVERIFY(!tela.btnVisualizar->isEnabled());
}

void TestRelatorio::ctrlPImprime()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QStringList paginas;
    QString impressora = QStringLiteral("<nada>");
    // Collects each page as one line, its texts joined by bars, so neighbouring items can be
    // checked together.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString& nome) {
        impressora = nome;
        f.percorrer([&](const PaginaRelatorio& p) { paginas.append(p.Textos().join(QLatin1Char('|'))); });
    });
    // Direct printing works by shortcut from the grid, even though its button is hidden.
    QTest::keyClick(tela.grade, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(registro.Registros().isEmpty()); // no preview
    QCOMPARE(impressora, QString());        // the default printer
    QCOMPARE(paginas.size(), 1);
    // The company name arrives trimmed, and the document line has no IE part because the sample
    // company has none.
    QVERIFY(paginas.first().contains(QStringLiteral("Salão Bela Vida|Rua das Flores, 120|Campinas - SP|CNPJ: 12.345.678/0001-90|")));
    // The period printed is the one in the window, not the whole month.
    QVERIFY(paginas.first().contains(QStringLiteral("Vencimentos: 01/12/2026 a 17/12/2026")));
    QVERIFY(paginas.first().contains(QStringLiteral("Situação: Títulos em aberto  |  Fornecedor: Todos os fornecedores")));
    QVERIFY(paginas.first().contains(QStringLiteral("4 título(s) apresentado(s)")));
    QVERIFY(paginas.first().contains(QStringLiteral("1.856,75")));
    // With a supplier, the code in six digits and its name.
    tela.edFornecedorCodigo->setText(QStringLiteral("2"));
    QTest::keyClick(tela.grade, Qt::Key_P, Qt::ControlModifier);
    // The supplier was changed without refreshing, and the new page already shows it, so the
    // shortcut refreshes before it prints.
    QVERIFY(paginas.last().contains(QStringLiteral("Fornecedor: 000002 - Cosméticos Aurora")));
}

void TestRelatorio::escFecha()
{
    AmbientePagar ambiente;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    // The window opens with the focus on the first date, which is also where Esc is pressed.
    QCOMPARE(tela.focusWidget(), tela.dtInicial);
    QTest::keyClick(tela.dtInicial, Qt::Key_Escape);
    QVERIFY(!tela.isVisible());
    // Esc has to count as giving up, not as accepting.
    QCOMPARE(tela.result(), int(QDialog::Rejected));
    // Closing releases the rows.
    QVERIFY(!tela.Dados().Aberto());
}

void TestRelatorio::datasInvertidas()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    // One day after the final date of the 17th.
    tela.dtInicial->setDate(QDate(2026, 12, 18));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(registro.Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
    QCOMPARE(registro.Registros().first().titulo, QStringLiteral("Aviso"));
    // A refused refresh leaves the list marked as out of date, so it cannot be printed as if it
    // matched the filters.
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.ModeloGrade()->rowCount(), 4); // nothing queried
    // The same day at both ends lists the titles due that day.
    registro.Limpar();
    tela.dtInicial->setDate(QDate(2026, 12, 5));
    tela.dtFinal->setDate(QDate(2026, 12, 5));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QVERIFY(registro.Registros().isEmpty());
    // NF-100 and NF-101 are both due on 05/12, so the two limits of the period are included.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 2);
}

void TestRelatorio::codigoFornecedor_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("linhas");
    // What is not a positive number becomes 0, which stands for all suppliers.
    QTest::newRow("letras") << "abc" << "0" << "Todos os fornecedores" << 4;
    QTest::newRow("negativo") << "-3" << "0" << "Todos os fornecedores" << 4;
    QTest::newRow("vazio") << "" << "0" << "Todos os fornecedores" << 4;
    // Spaces and leading zeros are removed, leaving supplier 1. Of its titles only NF-100 is open
    // and due in the period.
    QTest::newRow("zeros a esquerda") << " 001 " << "1" << "Distribuidora Bela Pele" << 1;
}

void TestRelatorio::codigoFornecedor()
{
    QFETCH(QString, digitado);
    QFETCH(QString, campo);
    QFETCH(QString, nome);
    QFETCH(int, linhas);
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    // Pasted text (typed characters other than digits never reach the field).
    tela.edFornecedorCodigo->setFocus();
    tela.edFornecedorCodigo->setText(digitado);
    tela.grade->setFocus(); // leaving the field checks the supplier, without a warning
    QCOMPARE(tela.edFornecedorCodigo->text(), campo);
    QCOMPARE(tela.lblFornecedorNome->toolTip(), nome);
    // Leaving the field checks the code but does not query; that waits for F5.
    QVERIFY(!tela.ConsultaAtual());
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(tela.ModeloGrade()->rowCount(), linhas);
    QVERIFY(registro.Registros().isEmpty());
}

void TestRelatorio::fornecedorDesconhecido()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    Digitar(tela.edFornecedorCodigo, QStringLiteral("77"));
    tela.grade->setFocus(); // leaving: the name changes, no warning
    QCOMPARE(tela.lblFornecedorNome->toolTip(), QStringLiteral("Fornecedor não encontrado"));
    QVERIFY(registro.Registros().isEmpty());
    // F5 is the point where an unknown supplier gets a message; leaving the field only changed the
    // name shown.
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(registro.Textos(), QStringList{QStringLiteral("O fornecedor informado não foi encontrado.")});
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.ModeloGrade()->rowCount(), 4); // nothing queried
    // The focus goes back to the code with its text selected, so the next key typed replaces it.
    QCOMPARE(QApplication::focusWidget(), tela.edFornecedorCodigo);
    QCOMPARE(tela.edFornecedorCodigo->selectedText(), QStringLiteral("77"));
    // Ctrl+R refuses the same way.
    registro.Limpar();
    // The message is the only dialog, so no preview opened on the old rows.
    QTest::keyClick(tela.edFornecedorCodigo, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(registro.Textos(), QStringList{QStringLiteral("O fornecedor informado não foi encontrado.")});
}

void TestRelatorio::fornecedorSoDigitos()
{
    AmbientePagar ambiente;
    TFormRelPeriodoX tela;
    QVERIFY(Exibida(tela));
    // Letters, the dash and the space are typed too, and only the two digits are kept.
    Digitar(tela.edFornecedorCodigo, QStringLiteral("1a-2 x"));
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("12"));
    // Editing keys still have to pass, since the filter is on characters only.
    QTest::keyClick(tela.edFornecedorCodigo, Qt::Key_Backspace);
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("1"));
}

void TestRelatorio::buscaFornecedor()
{
    AmbientePagar ambiente;
    int aberturas = 0;
    // Takes the place of the search window: true means a supplier was chosen, and its code is left
    // in CodigoSelecionado. It is set before the window is built because the button depends on it.
    TFormRelPeriodoX::BuscaFornecedor = [&](QWidget*) {
        ++aberturas;
        // The spaces around the code check that the window trims it before putting it in the
        // field.
        CodigoSelecionado = QStringLiteral(" 2 ");
        return true;
    };
    TFormRelPeriodoX tela;
    QVERIFY(tela.btnBuscarFornecedor->isEnabled());
    QTest::mouseClick(tela.btnBuscarFornecedor, Qt::LeftButton);
    QCOMPARE(aberturas, 1);
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("2"));
    QCOMPARE(tela.lblFornecedorNome->toolTip(), QStringLiteral("Cosméticos Aurora"));
    // Choosing through the search changes the filter just as typing does, so the list becomes out
    // of date.
    QVERIFY(!tela.ConsultaAtual());
    // Cancelled: nothing changes.
    TFormRelPeriodoX::BuscaFornecedor = [&](QWidget*) {
        // The code is set although the answer is false, so the window has to look at the answer
        // first and ignore the code.
        CodigoSelecionado = QStringLiteral("1");
        return false;
    };
    QTest::mouseClick(tela.btnBuscarFornecedor, Qt::LeftButton);
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("2"));
    TFormRelPeriodoX::BuscaFornecedor = {};
    TFormRelPeriodoX semBusca;
    // With no search available, a window built now has nothing to open and its button is off.
    QVERIFY(!semBusca.btnBuscarFornecedor->isEnabled());
}

void TestRelatorio::nomesETiposNaLista()
{
    AmbientePagar ambiente;
    TFormRelPeriodoX tela;
    tela.cbSituacao->setCurrentIndex(1); // "Baixados"
    // AtualizarConsulta is called directly and answers whether the query succeeded.
    QVERIFY(tela.AtualizarConsulta());
    QCOMPARE(tela.ModeloGrade()->rowCount(), 1);
    // NF-103 is the one paid title, and its type 1 is registered as "Dinheiro".
    QCOMPARE(tela.ModeloGrade()->Texto(0, 5), QStringLiteral("Dinheiro"));
    QCOMPARE(tela.ModeloGrade()->Texto(0, 1), QStringLiteral("12/12/2026"));
    tela.cbSituacao->setCurrentIndex(0);
    QVERIFY(tela.AtualizarConsulta());
    const DadosRelatorio& d = tela.Dados();
    // Finds a row by its title number, so the checks below do not depend on the sort order; -1
    // means it is not there.
    const auto linhaDe = [&](const QString& duplicata) {
        for (int i = 0; i < d.Quantidade(); ++i)
            if (d.Valor(i, QStringLiteral("DUPLICATA")).toString().trimmed() == duplicata)
                return i;
        return -1;
    };
    // Own name blank, supplier registered / not registered; own name present.
    QCOMPARE(d.Valor(linhaDe("NF-101"), QStringLiteral("FORNECEDOR")).toString().trimmed(), QStringLiteral("Cosméticos Aurora"));
    QCOMPARE(d.Valor(linhaDe("NF-102"), QStringLiteral("FORNECEDOR")).toString().trimmed(), QStringLiteral("Fornecedor não informado"));
    QCOMPARE(d.Valor(linhaDe("NF-104"), QStringLiteral("FORNECEDOR")).toString().trimmed(), QStringLiteral("Aurora Filial"));
    // The title has type 7, but only type 1 is registered, so an unknown type reads the same as
    // none.
    QCOMPARE(d.Valor(linhaDe("NF-102"), QStringLiteral("TIPO_NOME")).toString().trimmed(), QStringLiteral("Sem tipo"));
    // A null value shows and adds 0,00.
    QCOMPARE(tela.ModeloGrade()->Texto(linhaDe("NF-102"), 6), QStringLiteral("0,00"));
    // The total is the interest alone, 0 + 5.
    QCOMPARE(tela.ModeloGrade()->Texto(linhaDe("NF-102"), 8), QStringLiteral("5,00"));
    // In the grid an unpaid title leaves the payment date empty, where the printed report shows a
    // dash.
    QCOMPARE(tela.ModeloGrade()->Texto(linhaDe("NF-102"), 1), QString());
}

void TestRelatorio::snapshotDaEmpresa()
{
    AmbientePagar ambiente;
    TFormRelPeriodoX tela;
    // Changes the company after the window has read it; the window must go on with what it had.
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'Outro Nome', IESTADUAL = '99'"));
    // The field name is in lower case here and in upper case further down, and both are found.
    QCOMPARE(tela.CampoEmpresa(QStringLiteral("empresa")), QStringLiteral("Salão Bela Vida"));
    // Still without an IE, although the table now holds one.
    QCOMPARE(tela.CabecalhoCompleto().Documento, QStringLiteral("CNPJ: 12.345.678/0001-90"));
    QString empresa;
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString&) {
        f.percorrer([&](const PaginaRelatorio& p) { empresa = p.Item(QStringLiteral("lblEmpresa"))->texto; });
    });
    // With true the report goes straight to the printer, so the hook above receives the page.
    tela.EmitirRelatorio(true);
    QCOMPARE(empresa, QStringLiteral("Salão Bela Vida"));
    TFormRelPeriodoX outra;
    // A window opened after the change reads the new name, so the copy belongs to each window.
    QCOMPARE(outra.CampoEmpresa(QStringLiteral("EMPRESA")), QStringLiteral("Outro Nome"));
}

void TestRelatorio::erroDoBancoNaAtualizacao()
{
    AmbientePagar ambiente;
    RegistroDialogos& registro = *ambiente.Dialogos;
    TFormRelPeriodoX tela;
    QVERIFY(tela.ConsultaAtual());
    // The query reads this column, so the next refresh fails in the database itself.
    Executar(QStringLiteral("ALTER TABLE PAGARQ DROP JUROS"));
    QVERIFY(!tela.AtualizarConsulta());
    QCOMPARE(registro.Registros().size(), 1);
    QCOMPARE(registro.Registros().first().titulo, QStringLiteral("Erro"));
    // The wait cursor has to be removed on the error path too, or it would stay over the whole
    // program.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(tela.grade->isEnabled());
    QVERIFY(!tela.btnVisualizar->isEnabled());
    // A failed query empties the grid, unlike a refused filter, which keeps the earlier rows.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 0);
    // A report request then stops after the failed refresh, with no second message.
    registro.Limpar();
    // With false the report would go to the preview; the failed refresh has to stop it before
    // that.
    tela.EmitirRelatorio(false);
    QCOMPARE(registro.Registros().size(), 1);
    QCOMPARE(registro.Registros().first().titulo, QStringLiteral("Erro"));
}

QTEST_MAIN(TestRelatorio)
#include "test_relatorio.moc"
