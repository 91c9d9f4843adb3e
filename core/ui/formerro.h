#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// ".: Problema da Conexão :.": shown when the server cannot be reached.
class TFormErro : public QDialog
{
    Q_OBJECT
public:
    explicit TFormErro(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2; // "IP do servidor : <address>", set by the connection module
    QPushButton* btnAbortar;
    QPushButton* btnConectar;
};
