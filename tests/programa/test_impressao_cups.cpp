// Printing through a real CUPS queue. The test starts a CUPS daemon of its
// own (its own folders and a socket in a temporary folder, nothing shared
// with the machine's CUPS) with a cups-pdf queue whose default page is an
// 80-mm roll, prints a sale receipt, the receipt preview and a report to it,
// and reads the PDFs the queue produced. Then the queue refuses jobs, and
// then the daemon stops answering: each time the user is told why and the
// document is offered in the preview.
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatorio.h"
#include "finance/relperiodox.h"
#include "counter/cupom42.h"
#include "counter/formvisao.h"
#include "counter/impressao.h"
#include "support/ambienteteste.h"
#include "support/cupsteste.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Fila = QStringLiteral("Termica80");
const QString PpdCupsPdf = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString BackendCupsPdf = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// cups-pdf without a settings file of this name writes to
// /var/spool/cups-pdf/<user>/<title>-job_<n>.pdf.
const QString UriFila = QStringLiteral("cups-pdf:/quirvelteste");

using Saida = CupsTeste::Saida;

Saida Rodar(const QString& programa, const QStringList& argumentos) { return CupsTeste::Rodar(programa, argumentos); }

bool Gravar(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// The cups-pdf driver with one more page size, an 80-mm roll (227 x 567
// points), made the default; A4 and the others stay available.
QByteArray PpdRolo80()
{
    QFile f(PpdCupsPdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromLatin1(f.readAll());
    const QList<QPair<QString, QString>> entradas = {
        {"PageSize", "*PageSize Roll80/Rolo 80 mm: \"<</PageSize[227 567]/ImagingBBox null>>setpagedevice\""},
        {"PageRegion", "*PageRegion Roll80/Rolo 80 mm: \"<</PageSize[227 567]/ImagingBBox null>>setpagedevice\""},
        {"ImageableArea", "*ImageableArea Roll80/Rolo 80 mm: \"0 0 227 567\""},
        {"PaperDimension", "*PaperDimension Roll80/Rolo 80 mm: \"227 567\""},
    };
    for (const auto& e : entradas) {
        const QRegularExpression padrao(QStringLiteral("^\\*Default%1: \\S+$").arg(e.first),
                                        QRegularExpression::MultilineOption);
        t.replace(padrao, QStringLiteral("*Default%1: Roll80\n%2").arg(e.first, e.second));
    }
    t.replace(QStringLiteral("*ModelName:     \"Generic CUPS-PDF Printer\""), QStringLiteral("*ModelName: \"Rolo 80\""));
    return t.toLatin1();
}

// setup.INI routes the sale receipts to a queue (line 16).
bool CupomParaAFila(const QString& fila = Fila)
{
    QStringList setup(20, QStringLiteral("0"));
    setup[15] = fila;
    const QString arquivo = Caminhos::Salao(QStringLiteral("setup.INI"));
    return QDir().mkpath(QFileInfo(arquivo).absolutePath())
           && Gravar(arquivo, setup.join(QStringLiteral("\r\n")).toUtf8());
}

// A sale receipt long enough for several roll pages.
Cupom42 CupomLongo()
{
    Cupom42 c;
    c.Centralizada(QStringLiteral("SALAO BELA VIDA"));
    c.Centralizada(QStringLiteral("Rua das Flores, 120"));
    c.ReguaDupla();
    c.Centralizada(QStringLiteral("CUPOM DE VENDA"));
    c.ReguaSimples();
    c.Linha(QStringLiteral("Venda: 000321   Comanda: 15"));
    for (int i = 1; i <= 70; ++i)
        c.Valor(QStringLiteral("ITEM%1 1 x 10,00").arg(i, 3, 10, QLatin1Char('0')), Dinheiro(10));
    c.ReguaSimples();
    c.Valor(QStringLiteral("TOTAL R$"), Dinheiro(700));
    c.ReguaDupla();
    c.Centralizada(QStringLiteral("Documento sem valor fiscal"));
    c.Encerrar();
    return c;
}

QList<QString> TitulosRelatorio(int quantidade)
{
    QList<QString> r;
    for (int i = 1; i <= quantidade; ++i)
        r.append(QStringLiteral("NF-%1").arg(i, 3, 10, QLatin1Char('0')));
    return r;
}

void PreencherTitulos(DadosRelatorio& dados, int quantidade)
{
    dados.Abrir({QStringLiteral("ID"), QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("FORNECEDOR"),
                 QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"), QStringLiteral("VALOR"),
                 QStringLiteral("JUROS"), QStringLiteral("TOTAL_GERAL"), QStringLiteral("TIPO"),
                 QStringLiteral("TIPO_NOME")});
    int id = 0;
    for (const QString& t : TitulosRelatorio(quantidade))
        dados.Adicionar({++id, t, 1, QStringLiteral("Distribuidora Bela Pele"), QDate(2026, 11, 20),
                         QDate(2026, 12, 10 + id % 5), QVariant(QMetaType(QMetaType::QDate)), QStringLiteral("10.0000"),
                         QStringLiteral("0"), QStringLiteral("10.0000"), 0, QStringLiteral("Sem tipo")});
}

std::unique_ptr<TFormRelPPerQui> Relatorio(const DadosRelatorio& dados, int quantidade)
{
    auto r = std::make_unique<TFormRelPPerQui>();
    r->Configurar(&dados, QStringLiteral("Salão Bela Vida"), QStringLiteral("Rua das Flores, 120"),
                  QStringLiteral("Campinas - SP"), QStringLiteral("CNPJ: 12.345.678/0001-90"), QDate(2026, 12, 1),
                  QDate(2026, 12, 31), QStringLiteral("Todos os fornecedores"), QStringLiteral("Títulos em aberto"),
                  quantidade, Dinheiro(10 * quantidade), Dinheiro(), Dinheiro(10 * quantidade));
    return r;
}

// Text of a PDF with every run of blanks made one (the queue's PDF is
// redrawn by Ghostscript, which may space words differently).
QString TextoPdf(const QString& pdf)
{
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).texto;
}

QString InfoPdf(const QString& pdf) { return Rodar(QStringLiteral("pdfinfo"), {pdf}).texto; }

int PaginasPdf(const QString& info)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF TamanhoPdf(const QString& info)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

class TestImpressaoCups : public QObject
{
    Q_OBJECT

    QTemporaryDir FPasta{QStringLiteral("/tmp/quirvel-cups-XXXXXX")};
    std::unique_ptr<CupsTeste> FCups;
    QString FSaidas; // where cups-pdf writes this user's files
    QStringList FGerados;
    int FPrimeiroTrabalho = 0;

    Saida Cups(const QString& programa, const QStringList& argumentos)
    {
        return Rodar(programa, argumentos);
    }

    // Waits until the queue has finished every job; answers the numbers of
    // the jobs completed since the last call.
    QList<int> TrabalhosConcluidos()
    {
        QList<int> numeros;
        for (int tentativa = 0; tentativa < 240; ++tentativa) {
            if (Cups(QStringLiteral("lpstat"), {QStringLiteral("-o"), Fila}).texto.trimmed().isEmpty())
                break;
            QTest::qWait(250);
        }
        const QString feitos = Cups(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                               QStringLiteral("-o"), Fila})
                                   .texto;
        const QRegularExpression padrao(QStringLiteral("^%1-(\\d+)\\s").arg(Fila), QRegularExpression::MultilineOption);
        for (auto it = padrao.globalMatch(feitos); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            if (n >= FPrimeiroTrabalho)
                numeros.append(n);
        }
        if (!numeros.isEmpty())
            FPrimeiroTrabalho = *std::max_element(numeros.begin(), numeros.end()) + 1;
        return numeros;
    }

    // The PDF the queue produced for a job.
    QString PdfDoTrabalho(int numero)
    {
        const QString sufixo = QStringLiteral("-job_%1.pdf").arg(numero);
        for (int tentativa = 0; tentativa < 80; ++tentativa) {
            for (const QFileInfo& f : QDir(FSaidas).entryInfoList({QStringLiteral("*") + sufixo}, QDir::Files))
                if (f.size() > 0) {
                    FGerados.append(f.absoluteFilePath());
                    return f.absoluteFilePath();
                }
            QTest::qWait(250);
        }
        return QString();
    }

    QString Log() const { return FCups ? FCups->Log() : QString(); }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("cups-pdf writes its files only when the CUPS daemon runs as root (run as root, or through scripts/testar)");
        for (const QString& f : {BackendCupsPdf, PpdCupsPdf})
            QVERIFY2(QFileInfo::exists(f), qPrintable(f + QStringLiteral(" is missing: run scripts/dependencias")));
        QVERIFY(FPasta.isValid());
        // Job numbers of this run differ from those of other runs, since
        // cups-pdf names its files by the job's number.
        FPrimeiroTrabalho = 1000 + static_cast<int>(getpid() % 1000000) * 100;
        FCups = std::make_unique<CupsTeste>(FPasta.path(), FPrimeiroTrabalho);
        QVERIFY2(FCups->Pronto(), qPrintable(FCups->Erro()));
        QDir raiz(FPasta.path());
        const QByteArray ppd = PpdRolo80();
        QVERIFY(ppd.contains("*DefaultPageSize: Roll80"));
        QVERIFY(Gravar(raiz.filePath(QStringLiteral("rolo80.ppd")), ppd));

        const Saida criada = Cups(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Fila, QStringLiteral("-E"),
                                                              QStringLiteral("-v"), UriFila, QStringLiteral("-P"),
                                                              raiz.filePath(QStringLiteral("rolo80.ppd"))});
        QVERIFY2(criada.codigo == 0, qPrintable(criada.texto));
        QVERIFY(Cups(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Fila}).codigo == 0);
        // The queue's PostScript step through Cairo keeps the text readable
        // in the PDF that cups-pdf writes (Ghostscript's makes Type 3 fonts
        // that pdftotext cannot read back); the page is the same.
        QVERIFY(Cups(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Fila, QStringLiteral("-o"),
                                                 QStringLiteral("pdftops-renderer-default=pdftocairo")})
                    .codigo == 0);
        FSaidas = QStringLiteral("/var/spool/cups-pdf/root"); // jobs of root
        FilasImpressao::EsquecerFalha();
    }

    void cleanupTestCase()
    {
        FCups.reset();
        for (const QString& f : FGerados)
            QFile::remove(f);
    }

    void init() { FilasImpressao::EsquecerFalha(); }

    // The queue is seen with its default page: the 80-mm roll.
    void filaComRolo()
    {
        const FilasImpressao::Filas filas = FilasImpressao::Consultar();
        QVERIFY2(filas.nomes.contains(Fila), qPrintable(filas.nomes.join(',')));
        QCOMPARE(filas.nomes.value(filas.padrao), Fila);
        const FilasImpressao::Pagina pagina = FilasImpressao::PaginaPadrao(Fila);
        QVERIFY2(qAbs(pagina.tamanhoMm.width() - 80.1) < 0.5, qPrintable(QString::number(pagina.tamanhoMm.width())));
        QVERIFY2(qAbs(pagina.tamanhoMm.height() - 200) < 0.5, qPrintable(QString::number(pagina.tamanhoMm.height())));
    }

    // A sale receipt routed by setup.INI line 16 and the same receipt from
    // the preview's "Imprimir": printed on the roll, 42 columns, every page.
    void cupomNoRolo()
    {
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        QVERIFY(CupomParaAFila());
        const Cupom42 cupom = CupomLongo();
        QVERIFY(EmitirCupomOuVisualizar(cupom, TituloCupomVenda(321), QStringLiteral("Falhou")));
        QVERIFY2(ambiente.Dialogos->Registros().isEmpty(), qPrintable(ambiente.Dialogos->Textos().join('\n')));
        QVERIFY(Impressao::Ultimo().fonte.pointSizeF() >= 7.0);

        {
            TFormVisao visao;
            visao.ConfigurarCupom78(cupom.Linhas(), TituloCupomVenda(321));
            visao.show();
            QVERIFY(QTest::qWaitForWindowExposed(&visao));
            visao.ComboBox2->setCurrentText(Fila);
            QCOMPARE(visao.ComboBox2->currentText(), Fila);
            QTest::mouseClick(visao.btnImprimir, Qt::LeftButton);
            QVERIFY2(ambiente.Dialogos->Registros().isEmpty(), qPrintable(ambiente.Dialogos->Textos().join('\n')));
        }

        const QList<int> trabalhos = TrabalhosConcluidos();
        QCOMPARE(trabalhos.size(), 2);
        for (int n : trabalhos) {
            const QString pdf = PdfDoTrabalho(n);
            QVERIFY2(!pdf.isEmpty(), qPrintable(Log()));
            const QString info = InfoPdf(pdf);
            const QSizeF pagina = TamanhoPdf(info);
            QVERIFY2(qAbs(pagina.width() - 227) < 2 && qAbs(pagina.height() - 567) < 2, qPrintable(info));
            QVERIFY2(PaginasPdf(info) >= 2, qPrintable(info));
            const QString texto = TextoPdf(pdf);
            // Every line whole, the 42-column rulers included.
            for (const QString& linha : cupom.Linhas()) {
                const QString esperada = linha.simplified();
                if (!esperada.isEmpty())
                    QVERIFY2(texto.simplified().contains(esperada), qPrintable(esperada + QStringLiteral("\n---\n") + texto));
            }
            QVERIFY(texto.contains(QString(42, QLatin1Char('='))));
        }
    }

    // A report printed without the preview goes to the queue on its own
    // paper, every page.
    void relatorioNaFila()
    {
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        DadosRelatorio dados;
        PreencherTitulos(dados, 70);
        const auto relatorio = Relatorio(dados, 70);
        const int paginas = static_cast<int>(relatorio->Gerar().paginas.size());
        QVERIFY(paginas >= 2);
        QVERIFY(relatorio->ImprimirOuVisualizar(nullptr, QStringLiteral("Não foi possível imprimir o relatório.")));
        QVERIFY(ambiente.Dialogos->Registros().isEmpty());
        const QList<int> trabalhos = TrabalhosConcluidos();
        QCOMPARE(trabalhos.size(), 1);
        const QString pdf = PdfDoTrabalho(trabalhos.first());
        QVERIFY2(!pdf.isEmpty(), qPrintable(Log()));
        const QString info = InfoPdf(pdf);
        QCOMPARE(PaginasPdf(info), paginas);
        const QSizeF pagina = TamanhoPdf(info);
        const QSizeF a4(595, 842);
        QVERIFY2((qAbs(pagina.width() - a4.width()) < 2 && qAbs(pagina.height() - a4.height()) < 2)
                     || (qAbs(pagina.width() - a4.height()) < 2 && qAbs(pagina.height() - a4.width()) < 2),
                 qPrintable(info));
        // A printer the print system does not know.
        QString msg;
        try {
            relatorio->Imprimir(QStringLiteral("Impressora Que Não Existe"));
        } catch (const ErroSistema& e) {
            msg = e.Mensagem();
        }
        QCOMPARE(msg, QStringLiteral("A impressora \"Impressora Que Não Existe\" não foi encontrada."));
        const QString texto = TextoPdf(pdf);
        for (const QString& t : TitulosRelatorio(70))
            QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral("\n---\n") + texto.left(1500)));
    }

    // A queue that refuses jobs: the user is told and the document is
    // offered in the preview (sale receipt, report); the preview's own
    // "Imprimir" says so and keeps the document.
    void filaRecusa()
    {
        QVERIFY(Cups(QStringLiteral("cupsreject"), {Fila}).codigo == 0);
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        RegistroDialogos& dialogos = *ambiente.Dialogos;
        QVERIFY(CupomParaAFila());
        const Cupom42 cupom = CupomLongo();

        QStringList mostradas;
        dialogos.Depois([](QDialog&) { return int(QMessageBox::Ok); });
        dialogos.Depois([&](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d))
                mostradas = visao->Linhas();
            return int(QDialog::Rejected);
        });
        QVERIFY(!EmitirCupomOuVisualizar(cupom, TituloCupomVenda(322), QStringLiteral("A venda foi concluida.")));
        QCOMPARE(dialogos.Registros().size(), 2);
        QVERIFY2(dialogos.Registros().at(0).texto.contains(QStringLiteral("não está aceitando")),
                 qPrintable(dialogos.Registros().at(0).texto));
        QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormVisao"));
        QCOMPARE(mostradas, cupom.Linhas());

        dialogos.Limpar();
        {
            TFormVisao visao;
            visao.ConfigurarCupom78(cupom.Linhas(), TituloCupomVenda(322));
            visao.show();
            QVERIFY(QTest::qWaitForWindowExposed(&visao));
            visao.ComboBox2->setCurrentText(Fila);
            QTest::mouseClick(visao.btnImprimir, Qt::LeftButton);
            QCOMPARE(dialogos.Registros().size(), 1);
            QVERIFY2(dialogos.Registros().at(0).texto.contains(QStringLiteral("não está aceitando")),
                     qPrintable(dialogos.Registros().at(0).texto));
            QVERIFY(visao.isVisible());
            QCOMPARE(visao.Linhas(), cupom.Linhas());
        }

        dialogos.Limpar();
        DadosRelatorio dados;
        PreencherTitulos(dados, 5);
        const auto relatorio = Relatorio(dados, 5);
        dialogos.Depois([](QDialog&) { return int(QMessageBox::Ok); });
        dialogos.Depois([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(!relatorio->ImprimirOuVisualizar(nullptr, QStringLiteral("Não foi possível imprimir o relatório.")));
        QCOMPARE(dialogos.Registros().size(), 2);
        QVERIFY2(dialogos.Registros().at(0).texto.contains(QStringLiteral("não está aceitando")),
                 qPrintable(dialogos.Registros().at(0).texto));
        QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormPreviaRelatorio"));

        QVERIFY(TrabalhosConcluidos().isEmpty());
        QVERIFY(Cups(QStringLiteral("cupsaccept"), {Fila}).codigo == 0);
    }

    // A queue that will not print the document now: stopped (the printer
    // switched off, out of paper, jammed), holding its jobs, or refusing
    // them. The receipt is reported as not printed, naming the printer and
    // its state, with the choice to print it again, preview it or leave it;
    // no job is left behind to print later. A report alike.
    void filaNaoImprime_data()
    {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<QString>("estado");
        QTest::newRow("parada") << QStringList{QStringLiteral("cupsdisable"), Fila}
                                << QStringList{QStringLiteral("cupsenable"), Fila} << "está parada";
        QTest::newRow("retém os documentos")
            << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-p"), Fila, QStringLiteral("-o"),
                           QStringLiteral("job-hold-until-default=indefinite")}
            << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-p"), Fila, QStringLiteral("-o"),
                           QStringLiteral("job-hold-until-default=no-hold")}
            << "reteve o documento na fila";
        QTest::newRow("recusa") << QStringList{QStringLiteral("cupsreject"), Fila}
                                << QStringList{QStringLiteral("cupsaccept"), Fila} << "não está aceitando documentos";
    }
    void filaNaoImprime()
    {
        QFETCH(QStringList, antes);
        QFETCH(QStringList, depois);
        QFETCH(QString, estado);
        QVERIFY(Cups(antes.first(), antes.mid(1)).codigo == 0);
        const auto volta = qScopeGuard([&] { Cups(depois.first(), depois.mid(1)); });
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        RegistroDialogos& dialogos = *ambiente.Dialogos;
        QVERIFY(CupomParaAFila());
        const Cupom42 cupom = CupomLongo();
        const QString aviso = QStringLiteral("A venda foi concluida.\nA impressora %1 %2: o cupom não foi impresso.").arg(Fila, estado);

        // "Imprimir de novo", then "Deixar assim".
        dialogos.ResponderCaixa(QMessageBox::Retry);
        dialogos.ResponderCaixa(QMessageBox::Close);
        QVERIFY(!EmitirCupomOuVisualizar(cupom, TituloCupomVenda(324), QStringLiteral("A venda foi concluida.")));
        QCOMPARE(dialogos.Textos(), (QStringList{aviso, aviso}));
        // "Visualizar": the receipt in the preview.
        dialogos.Limpar();
        QStringList mostradas;
        dialogos.ResponderCaixa(QMessageBox::Open);
        dialogos.Depois([&](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d))
                mostradas = visao->Linhas();
            return int(QDialog::Rejected);
        });
        QVERIFY(!EmitirCupomOuVisualizar(cupom, TituloCupomVenda(324), QStringLiteral("A venda foi concluida.")));
        QCOMPARE(dialogos.Registros().size(), 2);
        QCOMPARE(dialogos.Registros().at(0).texto, aviso);
        QCOMPARE(mostradas, cupom.Linhas());

        // The closing coupon printed from its preview: the preview stays.
        dialogos.Limpar();
        {
            TFormVisao visao;
            visao.ConfigurarCupom78(cupom.Linhas(), QStringLiteral("Fechamento do caixa 7"));
            visao.show();
            QVERIFY(QTest::qWaitForWindowExposed(&visao));
            visao.ComboBox2->setCurrentText(Fila);
            QTest::mouseClick(visao.btnImprimir, Qt::LeftButton);
            QCOMPARE(dialogos.Textos(),
                     QStringList{QStringLiteral("Não foi possível imprimir.\nA impressora %1 %2: o cupom não foi impresso.")
                                     .arg(Fila, estado)});
            QVERIFY(visao.isVisible());
        }

        // A report: told, then its preview.
        dialogos.Limpar();
        DadosRelatorio dados;
        PreencherTitulos(dados, 5);
        const auto relatorio = Relatorio(dados, 5);
        dialogos.ResponderCaixa(QMessageBox::Open);
        dialogos.Depois([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(!relatorio->ImprimirOuVisualizar(nullptr, QStringLiteral("Não foi possível imprimir o relatório.")));
        QCOMPARE(dialogos.Registros().size(), 2);
        QCOMPARE(dialogos.Registros().at(0).texto,
                 QStringLiteral("Não foi possível imprimir o relatório.\nA impressora %1 %2: o relatório não foi impresso.")
                     .arg(Fila, estado));
        QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormPreviaRelatorio"));

        // Nothing waits in the queue to come out later: the jobs sent were
        // cancelled (and are left out of the next tests' counts).
        QCOMPARE(Cups(QStringLiteral("lpstat"), {QStringLiteral("-o"), Fila}).texto.trimmed(), QString());
        TrabalhosConcluidos();
    }

    // A printer whose backend hangs (the job is taken and never finishes,
    // like a slow printer): the receipt is not waited for and nothing is
    // said.
    void backendPendurado()
    {
        // A "printer" that takes the connection and never reads nor closes:
        // a socket that listens and never accepts.
        const int ouvinte = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(ouvinte >= 0);
        const auto fechar = qScopeGuard([&] { ::close(ouvinte); });
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        QVERIFY(::bind(ouvinte, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0);
        QVERIFY(::listen(ouvinte, 4) == 0);
        QVERIFY(::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0);
        const QString pendura = QStringLiteral("Pendurada");
        const Saida criada = Cups(QStringLiteral("lpadmin"),
                                  {QStringLiteral("-p"), pendura, QStringLiteral("-E"), QStringLiteral("-v"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(ntohs(endereco.sin_port)),
                                   QStringLiteral("-P"), FPasta.filePath(QStringLiteral("rolo80.ppd"))});
        QVERIFY2(criada.codigo == 0, qPrintable(criada.texto));
        const auto remover = qScopeGuard([&] {
            Cups(QStringLiteral("cancel"), {QStringLiteral("-a"), pendura});
            Cups(QStringLiteral("lpadmin"), {QStringLiteral("-x"), pendura});
        });
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        QVERIFY(CupomParaAFila(pendura));
        QVERIFY(EmitirCupomOuVisualizar(CupomLongo(), TituloCupomVenda(325), QStringLiteral("A venda foi concluida.")));
        QVERIFY2(ambiente.Dialogos->Registros().isEmpty(), qPrintable(ambiente.Dialogos->Textos().join('\n')));
        // Still in the queue: the program did not wait for it.
        QVERIFY(!Cups(QStringLiteral("lpstat"), {QStringLiteral("-o"), pendura}).texto.trimmed().isEmpty());
    }

    // A print system that stops answering: the sale is not held up; the
    // user is told the print system does not answer and gets the preview.
    void cupsSemResposta()
    {
        AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
        RegistroDialogos& dialogos = *ambiente.Dialogos;
        QVERIFY(CupomParaAFila());
        const Cupom42 cupom = CupomLongo();

        QVERIFY(::kill(static_cast<pid_t>(FCups->Pid()), SIGSTOP) == 0);
        QStringList impressorasNaVisao;
        dialogos.Depois([](QDialog&) { return int(QMessageBox::Ok); });
        dialogos.Depois([&](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d))
                for (int i = 0; i < visao->ComboBox2->count(); ++i)
                    impressorasNaVisao.append(visao->ComboBox2->itemText(i));
            return int(QDialog::Rejected);
        });
        QElapsedTimer relogio;
        relogio.start();
        const bool impresso = EmitirCupomOuVisualizar(cupom, TituloCupomVenda(323), QStringLiteral("A venda foi concluida."));
        const qint64 decorrido = relogio.elapsed();
        ::kill(static_cast<pid_t>(FCups->Pid()), SIGCONT);

        QVERIFY(!impresso);
        QCOMPARE(dialogos.Registros().size(), 2);
        QVERIFY2(dialogos.Registros().at(0).texto.contains(QStringLiteral("não está respondendo")),
                 qPrintable(dialogos.Registros().at(0).texto));
        QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormVisao"));
        // The print system is asked once: the preview does not wait again.
        QVERIFY2(decorrido < 4 * FilasImpressao::TempoLimiteMs, qPrintable(QString::number(decorrido)));
    }
};

QTEST_MAIN(TestImpressaoCups)
#include "test_impressao_cups.moc"
