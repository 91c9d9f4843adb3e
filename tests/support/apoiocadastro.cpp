/*
 * Shortcuts shared by tests: single-value queries, input on widgets, reading a list's column and a
 * second database connection. Typing and clicks go through QTest events, so the widgets' own
 * handlers run as they would for a user. OutroTerminal ties its connection to its own lifetime.
 */
#include "support/apoiocadastro.h"

#include "core/banco/banco.h"
#include "core/cadastro/cadastrolistaeditor.h"
#include "support/apoioconsulta.h"
#include "support/bancoteste.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QTableView>
#include <QtTest>

namespace ApoioCadastro {

int Contar(const QString& sql, const QVariantList& parametros) { return ValorUnico(sql, parametros).toInt(); }

Dinheiro Numero(const QString& sql, const QVariantList& parametros)
{
    return Dinheiro::DeVariant(ValorUnico(sql, parametros));
}

Dinheiro D(const char* texto) { return Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// Replaces the content of a line edit or plain text edit by selecting it and typing over it. Empty
// text needs the Delete key, since typing nothing would leave the old content. Other widgets just
// receive the keys.
void Digitar(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(campo)) {
        e->selectAll();
        if (texto.isEmpty()) {
            QTest::keyClick(e, Qt::Key_Delete);
            return;
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(campo)) {
        m->selectAll();
        if (texto.isEmpty()) {
            QTest::keyClick(m, Qt::Key_Delete);
            return;
        }
    }
    QTest::keyClicks(campo, texto);
}

void Clicar(QAbstractButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

void SelecionarLinha(QTableView* grade, int linha)
{
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(linha, 0));
}

void AbrirLinha(QTableView* grade, int linha)
{
    SelecionarLinha(grade, linha);
    QTest::keyClick(grade, Qt::Key_Return);
}

QStringList ColunaDaLista(const CadastroListaEditor& f, int coluna)
{
    QStringList r;
    for (int i = 0; i < f.Lista()->Linhas(); ++i)
        r << f.Lista()->Texto(i, coluna);
    return r;
}

OutroTerminal::OutroTerminal(const QString& caminho)
{
    const QSqlDatabase db = AbrirTerminal(Nome(), caminho);
    // qFatal() ends the whole process, so a test never goes on with a terminal that failed to
    // open.
    if (!db.isOpen())
        qFatal("segundo terminal: %s", qPrintable(db.lastError().text()));
}

OutroTerminal::~OutroTerminal() { FecharTerminal(Nome()); }

// Appends whole copies, so the result may exceed tamanho: "AB" with 7 gives "AB AB AB", 8
// characters.
QString TextoLongo(const QString& inicio, int tamanho)
{
    QString texto = inicio;
    while (texto.size() < tamanho)
        texto += QLatin1Char(' ') + inicio;
    return texto;
}

} // namespace ApoioCadastro
