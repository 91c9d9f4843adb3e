/*
 * Builds the window that tells the user the server could not be reached, with a headline, three
 * lines of advice and two buttons. It takes no action on the connection itself: the buttons only
 * close the dialog, so the code that runs it learns the choice from the result, Accepted for
 * "Conectar" and Rejected for "Abortar".
 */
#include "core/ui/formerro.h"
#include "core/ui/biblioteca.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormErro::TFormErro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormErro"));
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    auto* layout = new QVBoxLayout(this);
    QFont grande = font();
    AumentarFonte(grande, 6);
    grande.setBold(true);

    Label1 = new QLabel(QStringLiteral("Erro ao Conectar com o servidor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(grande);
    // Left without text here, so the line under the headline stays blank until it is set through
    // the public pointer.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(grande);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(new QLabel(QStringLiteral("Verificar se o computador esta conectado a rede local "), this));
    layout->addWidget(new QLabel(QStringLiteral("Se esse computador for o servidor click em Conectar"), this));
    layout->addWidget(new QLabel(QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente"), this));

    auto* botoes = new QHBoxLayout;
    btnAbortar = new QPushButton(QStringLiteral("Abortar"), this);
    btnAbortar->setObjectName(QStringLiteral("btnAbortar"));
    btnConectar = new QPushButton(QStringLiteral("Conectar"), this);
    btnConectar->setObjectName(QStringLiteral("btnConectar"));
    botoes->addWidget(btnAbortar);
    botoes->addStretch();
    botoes->addWidget(btnConectar);
    layout->addLayout(botoes);
    // Esc ends in reject() as well, so leaving the dialog that way counts as "Abortar".
    connect(btnAbortar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConectar, &QPushButton::clicked, this, &QDialog::accept);
}
