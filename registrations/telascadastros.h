#pragma once

// Registers the registration screens with the screen registry.
void RegistrarTelasCadastros();
