// Client return follow-up: the scheduling dialog, the list of returns due,
// their address labels and e-mail addresses, driven as a user drives them.
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "clients/retorno.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/capturaprevia.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace ApoioCadastro;

// Drives the return screens over a small set of clients and due dates, with the environment set to
// 17 December 2026 at 10:00. A test fills the tables first, then builds the screen, types into its
// masked fields and presses its button. Messages and previews land in FAmbiente->Dialogos, where
// they are compared afterwards. A preview opens during the click or key press itself, so its
// capture has to be queued with Depois before that step and its texts read after it.
class TestRetorno : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void agendaRetorno();
    void dataDeRetornoRecusada_data();
    void dataDeRetornoRecusada();
    void listaDoPeriodo();
    void listaAvisos_data();
    void listaAvisos();
    void listaEmTabelaDeOutroNome();
    void etiquetasDoPeriodo();
    void etiquetasPeriodoVazio_data();
    void etiquetasPeriodoVazio();
    void emailsDoPeriodo();
    void emailsDataInvalida();

private:
    // Replaced before each test. The tests compare whole message lists and row counts, so a dialog
    // or a row left by an earlier test would make them fail.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// The three clients differ on purpose: 10 has a full address and an e-mail, 11 has an e-mail but
// is given no city, and 12 is given no e-mail.
void Clientes()
{
    DiaSalao dia;
    dia.Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                QStringLiteral("SP"));
    dia.Cliente(10, QStringLiteral("MARIA DA SILVA")).Cliente(11, QStringLiteral("Joana Souza")).Cliente(12, QStringLiteral("SEM EMAIL"));
    // The blanks around the address are part of the data: the printed list and the e-mail screen
    // are both expected to show it without them.
    Executar(QStringLiteral("UPDATE CLIENTES SET EMAIL = ' maria@exemplo.com ', FONE = '3333-1111', ENDERECO = 'Rua A, 1', "
                            "CIDADE = 'Campinas', ESTADO = 'SP', CEP = '13000-000' WHERE CODIGO = 10"));
    Executar(QStringLiteral("UPDATE CLIENTES SET EMAIL = 'joana@exemplo.com', ENDERECO = 'Rua B, 2' WHERE CODIGO = 11"));
}

// Adds one return. DATA is the same for all of them, so what separates the rows in a period is
// VALIDADE, the due date. The bound values follow the order of the question marks: due date,
// service, client.
void Retorno(int cliente, const QDate& validade, const QString& servico)
{
    Executar(QStringLiteral("INSERT INTO HISTORICO (ID, DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, CLIENTE) "
                            "VALUES (GEN_ID(HISTORICO, 1), '2026-12-01', ?, ?, 'ANA PAULA', 'obs', ?)"),
             {validade, servico, cliente});
}

// The due dates are inserted out of order (20, 18, 22 and 21 December, then 1 March 2027), so a
// list in date order can be told from one in insertion order. Client 10 is due twice, client 12
// has no e-mail, and FORA lies beyond the default period.
void Retornos()
{
    Clientes();
    Retorno(10, QDate(2026, 12, 20), QStringLiteral("CORTE"));
    Retorno(11, QDate(2026, 12, 18), QStringLiteral("ESCOVA"));
    Retorno(10, QDate(2026, 12, 22), QStringLiteral("TINTURA"));
    Retorno(12, QDate(2026, 12, 21), QStringLiteral("MANICURE"));
    Retorno(11, QDate(2027, 3, 1), QStringLiteral("FORA"));
}

// Puts into the labels what the dialog saves with the return. The service has 38 characters, more
// than the 30 that are expected in the table.
void Preencher(TFormInsHisto& d)
{
    d.Label4->setText(QStringLiteral("17/12/26"));
    d.Label5->setText(QStringLiteral("CORTE FEMININO COM ESCOVA E HIDRATACAO"));
    d.Label6->setText(QStringLiteral("ANA PAULA"));
    d.Label9->setText(QStringLiteral("10"));
    d.Label10->setText(QStringLiteral("MARIA DA SILVA"));
}

} // namespace

void TestRetorno::init()
{
    // The date matters to the tests: the list screen proposes a period from this day, 17/12/2026,
    // to thirty days later, 16/01/2027.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void TestRetorno::cleanup() { FAmbiente.reset(); }

void TestRetorno::agendaRetorno()
{
    Clientes();
    TFormInsHisto d;
    Preencher(d);
    // The dialog has to be shown before the Enter key is tried, because a hidden window cannot
    // take the focus that is checked next.
    PassosDialogos::Mostrar(d);
    Digitar(d.MaskEdit1, QStringLiteral("170127"));
    QTest::keyClick(d.MaskEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d.Edit1);
    Digitar(d.Edit1, QStringLiteral("voltar para retoque"));
    Clicar(d.BitBtn1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The row shows what happens on the way to the table: the two-digit years become 2026 and
    // 2027, the service is cut after "HI" at 30 characters, the note goes to OBS1, and OBS2 stays
    // null.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, OBS2, CLIENTE FROM HISTORICO"),
                                   {}, ApoioConsulta::TextoComData),
             QStringList{QStringLiteral("17/12/2026|17/01/2027|CORTE FEMININO COM ESCOVA E HI|ANA PAULA|voltar para retoque|null|10")});
}

// Three ways to have no usable date: nothing typed, 31 February 2027, and a day and month without
// the year.
void TestRetorno::dataDeRetornoRecusada_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("em branco") << "";
    QTest::newRow("inexistente") << "310227";
    QTest::newRow("incompleta") << "1201";
}

void TestRetorno::dataDeRetornoRecusada()
{
    QFETCH(QString, data);
    Clientes();
    TFormInsHisto d;
    Preencher(d);
    Digitar(d.MaskEdit1, data);
    Clicar(d.BitBtn1);
    // A refusal must leave no trace in the table, give one warning and not accept the dialog.
    // Checking the message alone would miss a row written before the warning.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM HISTORICO")), 0);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("ATENÇÃO"));
    QVERIFY(d.result() != QDialog::Accepted);
}

void TestRetorno::listaDoPeriodo()
{
    Retornos();
    TFormVisHisto tela;
    // The proposed period is read before anything is typed, and the first listing below runs on it
    // unchanged.
    QCOMPARE(tela.MaskEdit1->text(), QStringLiteral("17/12/2026"));
    QCOMPARE(tela.MaskEdit2->text(), QStringLiteral("16/01/2027"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    // Enter in the final date starts the listing, with no click on the print button.
    QTest::keyClick(tela.MaskEdit2, Qt::Key_Return);
    const QStringList t = CapturaPrevia::Textos(doc);
    QVERIFY(t.contains(QStringLiteral("HISTORICO DE RETORNO")));
    QVERIFY(t.contains(QStringLiteral("Periodo: 17/12/2026 a 16/01/2027")));
    // Four of the five returns fall between 17 December and 16 January. The one due on 1 March is
    // left out, which the check for FORA confirms.
    QVERIFY(t.contains(QStringLiteral("4 registro(s)")));
    QVERIFY(!t.contains(QStringLiteral("FORA")));
    // The order is by due date: ESCOVA is due on the 18th and comes before CORTE, due on the 20th,
    // although it was inserted later.
    QVERIFY(t.indexOf(QStringLiteral("ESCOVA")) < t.indexOf(QStringLiteral("CORTE")));
    QVERIFY2(t.contains(QStringLiteral("e-mail: maria@exemplo.com")), qPrintable(t.filter(QStringLiteral("@")).join(QLatin1Char('#'))));
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("4 registro(s) localizado(s)."));

    // The same day as both bounds.
    Digitar(tela.MaskEdit1, QStringLiteral("21122026"));
    Digitar(tela.MaskEdit2, QStringLiteral("21122026"));
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    // Both bounds belong to the period. The one return due on 21 December is MANICURE, so an
    // exclusive bound on either side would give zero.
    QCOMPARE(tela.Historico().Quantidade(), 1);
}

// The dates of this screen take eight digits, with a four-digit year. The rows cover a start that
// does not exist (31 February), an empty end, an end nine days before the start, and a valid
// period years before the first return.
void TestRetorno::listaAvisos_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("inicial") << "31022026" << "01012027" << "Data invalida em Periodo inicial. Informe uma data correta.";
    QTest::newRow("final") << "01122026" << "" << "Data invalida em Periodo final. Informe uma data correta.";
    QTest::newRow("invertido") << "10122026" << "01122026" << "A data final nao pode ser menor que a data inicial.";
    QTest::newRow("vazio") << "01012020" << "02012020" << "Nenhum historico encontrado para o periodo informado.";
}

void TestRetorno::listaAvisos()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, aviso);
    Retornos();
    TFormVisHisto tela;
    Digitar(tela.MaskEdit1, inicio);
    Digitar(tela.MaskEdit2, fim);
    Clicar(tela.btnImprimir);
    // The whole list is compared, so a second message after the expected one would fail the test
    // too.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{aviso});
}

void TestRetorno::listaEmTabelaDeOutroNome()
{
    Clientes();
    // HISTORICO must be gone before the search for the table, so that the name found can come from
    // nothing but the table created next.
    Executar(QStringLiteral("DROP TABLE HISTORICO"));
    Executar(QStringLiteral("CREATE TABLE \"Retornos\" (ID INTEGER, DATA DATE, VALIDADE DATE, SERVICO VARCHAR(30), "
                            "FUNCIONARIO VARCHAR(30), OBS1 VARCHAR(30), OBS2 VARCHAR(30), CLIENTE INTEGER)"));
    // The quotes keep the mixed case of the name; unquoted, SQL would fold it to capitals and miss
    // the table. The due date, 20 December, lies in the proposed period, so the test prints
    // without typing any dates.
    Executar(QStringLiteral("INSERT INTO \"Retornos\" VALUES (1, '2026-12-01', '2026-12-20', 'PENTEADO', 'ANA', '', '', 11)"));
    QCOMPARE(Retorno::NomeTabelaHistorico(Conexao()), QStringLiteral("Retornos"));
    TFormVisHisto tela;
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    QVERIFY(CapturaPrevia::Textos(doc).contains(QStringLiteral("PENTEADO")));
}

void TestRetorno::etiquetasDoPeriodo()
{
    Retornos();
    TFormHistEtiq tela;
    PassosDialogos::Mostrar(tela);
    // The row spacing starts at 100 when no value has been saved yet.
    QCOMPARE(tela.Edit1->text(), QStringLiteral("100"));
    Digitar(tela.Edit1, QStringLiteral("90"));
    // Leaving the field is what saves the spacing. The file is read right afterwards, before any
    // printing, and holds the bare number.
    QTest::keyClick(tela.Edit1, Qt::Key_Tab);
    QFile ini(Caminhos::Salao(QStringLiteral("EtiHist.INI")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ini.readAll()).trimmed(), QStringLiteral("90"));

    // Day 99 stops the printing with a message. This screen takes six digits, with a two-digit
    // year, unlike the eight of the list screen.
    Digitar(tela.MaskEdit1, QStringLiteral("991226"));
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Data inválida. Por favor, digite uma data correta.")});

    Digitar(tela.MaskEdit1, QStringLiteral("171226"));
    Digitar(tela.MaskEdit2, QStringLiteral("311226"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    // The preview is titled with the screen's caption.
    QCOMPARE(FAmbiente->Dialogos->Registros().last().classe, QStringLiteral("TFormPreviaRelatorio"));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("::  Gera Etiquetas ::"));
    QCOMPARE(doc.folha.titulo, QStringLiteral("::  Gera Etiquetas ::"));
    const QStringList t = CapturaPrevia::Textos(doc);
    QCOMPARE(t.count(QStringLiteral("MARIA DA SILVA")), 2); // two returns, two labels
    QVERIFY(t.contains(QStringLiteral("Joana Souza")));     // as stored
    QVERIFY(t.contains(QStringLiteral("Campinas  SP")));
    QCOMPARE(doc.paginas.size(), 1);
    // Labels of the second row begin 90 pixels below the first.
    const auto* primeira = doc.paginas.first().Itens(Banda::Detalhe, ItemPagina::Texto).first();
    // Minus one means that no second row has been found yet; it also makes the loop keep the first
    // match and ignore the later ones.
    double segundaLinha = -1;
    // A text more than 50 pixels below the first one is taken as the second row. The limit has to
    // stay above the height of one label's lines and below the spacing of 90.
    for (const auto* i : doc.paginas.first().Itens(Banda::Detalhe, ItemPagina::Texto))
        if (i->ret.top() > primeira->ret.top() + 50 && segundaLinha < 0)
            segundaLinha = i->ret.top();
    // The distance equals the 90 typed into Edit1, which shows that the printing uses the new
    // spacing and not the initial 100.
    QCOMPARE(segundaLinha - primeira->ret.top(), 90.0);
}

// The first period ends on 17 December, one day before the earliest return. The second, 23 January
// to 28 February 2027, falls between the returns of 22 December and 1 March. The third has clients
// but no return at all.
void TestRetorno::etiquetasPeriodoVazio_data()
{
    QTest::addColumn<bool>("comRetornos"); // returns due outside the period
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::newRow("antes dos retornos") << true << "011226" << "171226";
    QTest::newRow("entre dois retornos") << true << "230127" << "280227";
    QTest::newRow("nenhum retorno agendado") << false << "171226" << "311226";
}

// A period with no client due: the user is told so, no preview opens and
// the screen stays open for another period.
void TestRetorno::etiquetasPeriodoVazio()
{
    QFETCH(bool, comRetornos);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    if (comRetornos)
        Retornos();
    else
        Clientes();
    TFormHistEtiq tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.MaskEdit1, inicio);
    Digitar(tela.MaskEdit2, fim);
    DocumentoRelatorio doc;
    // The capture is queued although no preview is expected: if one did open, it would be stored
    // in doc and the check for empty pages would fail.
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Nenhum historico encontrado para o periodo informado.")});
    for (const auto& r : FAmbiente->Dialogos->Registros())
        QVERIFY2(r.classe != QLatin1String("TFormPreviaRelatorio"), qPrintable(r.classe));
    QVERIFY(doc.paginas.isEmpty());
    QVERIFY(tela.isVisible());
}

void TestRetorno::emailsDoPeriodo()
{
    Retornos();
    TFormHistemail tela;
    Digitar(tela.MaskEdit1, QStringLiteral("171226"));
    Digitar(tela.MaskEdit2, QStringLiteral("311226"));
    Clicar(tela.BitBtn1);
    // The addresses follow the due dates: Joana on the 18th, Maria on the 20th and again on the
    // 22nd. A client due twice is repeated, client 12 (due on the 21st) is skipped for want of an
    // address, and a semicolon follows the last address too.
    QCOMPARE(tela.Memo1->toPlainText(),
             QStringLiteral("joana@exemplo.com;maria@exemplo.com;maria@exemplo.com;"));
}

void TestRetorno::emailsDataInvalida()
{
    Retornos();
    TFormHistemail tela;
    // Day 32 is wrong while the final date is valid, so the message can come from the first field
    // alone. The memo must stay empty, with no addresses gathered for half a period.
    Digitar(tela.MaskEdit1, QStringLiteral("321226"));
    Digitar(tela.MaskEdit2, QStringLiteral("311226"));
    Clicar(tela.BitBtn1);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Data inválida. Por favor, digite uma data correta.")});
    QVERIFY(tela.Memo1->toPlainText().isEmpty());
}

QTEST_MAIN(TestRetorno)
#include "test_retorno.moc"
