#pragma once

class QApplication;

// The whole run of the program after its application object exists: the
// single-copy guard, the connection, the login, the main window and, at the
// end, the close of the database. Answers the exit code.
int ExecutarPrograma(QApplication& app);

// Each folder registers its own screens with the screen registry; the
// program registers them all before the main window is built, so every
// command and every screen opens any other by its class name.
void RegistrarTodasTelas();
