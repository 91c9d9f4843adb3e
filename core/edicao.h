#pragma once
class QLineEdit;

// Makes an edit keep its text in upper case as the user types.
void ForcarMaiusculas(QLineEdit* edit);
