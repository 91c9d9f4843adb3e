/*
 * Creates the edits and labels of the registration screens as children of the given widget, which
 * then owns them; the number and digit edits start from the plain edit and add to it.
 */
#include "registrations/camposeditor.h"

#include "core/edicao.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

QLineEdit* NovaEdicaoCadastro(const QString& nome, int tamanho, QWidget* pai, bool maiusculas)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcarMaiusculas(e);
    return e;
}

QLineEdit* NovaEdicaoNumeroCadastro(const QString& nome, int tamanho, const QString& dica, QWidget* pai)
{
    QLineEdit* e = NovaEdicaoCadastro(nome, tamanho, pai);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setPlaceholderText(dica);
    return e;
}

QLineEdit* NovaEdicaoDigitos(const QString& nome, int digitos, QWidget* pai)
{
    QLineEdit* e = NovaEdicaoCadastro(nome, digitos, pai);
    // For 4 digits the pattern is [0-9]{0,4}: "0123" passes, "12a" does not, and the zero minimum
    // lets the field be emptied. The edit owns the validator.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digitos)), e));
    return e;
}

QLabel* NovoRotuloCadastro(const QString& texto, const QString& nome, QWidget* pai, bool quebrar)
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(quebrar);
    return l;
}

void CampoComRotulo(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* campo, int colunas)
{
    auto* caixa = new QVBoxLayout;
    caixa->setSpacing(2);
    // The caption becomes a sibling of the field, so the field needs its parent beforehand. As
    // buddy, a shortcut marked with & in the caption focuses the field.
    auto* l = new QLabel(rotulo, campo->parentWidget());
    l->setBuddy(campo);
    caixa->addWidget(l);
    caixa->addWidget(campo);
    grade->addLayout(caixa, linha, coluna, 1, colunas);
}
