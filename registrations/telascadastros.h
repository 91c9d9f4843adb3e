#pragma once

// Registers the screens of the registers with the ribbon's command table.
void RegistrarTelasCadastros();
