// Saving the receipt settings when "setup.INI" in the salon folder is a
// symbolic link: the save is refused with a message, the link's target is
// left untouched and the screen stays open with its changes.
#include "core/base/caminhos.h"
#include "counter/formsetcom.h"
#include "support/ambienteteste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestConfCupomLink : public QObject
{
    Q_OBJECT
private slots:
    // A new environment with the clock set to 09:00 is built before each test and dropped after
    // it, so recorded dialogs cannot carry over.
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(9, 0))); }
    void cleanup() { FAmbiente.reset(); }

    void linkNoLugarDoArquivoRecusado();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestConfCupomLink::linkNoLugarDoArquivoRecusado()
{
    QTemporaryDir fora;
    const QString alvo = fora.filePath(QStringLiteral("arquivo_do_sistema"));
    {
        // The inner scope closes the file, so its bytes are written before the form meets the
        // link.
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("conteudo protegido\n");
    }
    const QString setup = Caminhos::Salao(QStringLiteral("setup.INI"));
    // Creating the link fails if the folder that should hold it does not exist.
    QDir().mkpath(QFileInfo(setup).absolutePath());
    QVERIFY(QFile::link(alvo, setup));

    TFormSetCom f;
    f.show();
    f.edAvanco->setFocus();
    // With the old text selected, the typed 3 replaces it instead of being added to it.
    f.edAvanco->selectAll();
    QTest::keyClicks(f.edAvanco, QStringLiteral("3"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);

    // This count also guards the first() below, which must not run on an empty list.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    const QString texto = FAmbiente->Dialogos->Registros().first().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Nao foi possivel salvar a configuracao:\n")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("não é um arquivo comum")), qPrintable(texto));
    QVERIFY(f.isVisible());
    QVERIFY(f.Alterado());

    QFile conteudo(alvo);
    QVERIFY(conteudo.open(QIODevice::ReadOnly));
    QCOMPARE(conteudo.readAll(), QByteArray("conteudo protegido\n"));
    // Intact target bytes are not enough: a save that swapped the link for a regular file would
    // also leave them unchanged.
    QVERIFY(QFileInfo(setup).isSymLink());
}

QTEST_MAIN(TestConfCupomLink)
#include "test_confcupom_link.moc"
