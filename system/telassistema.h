#pragma once

// Registers the main window's settings screens (company data, network,
// appearance, data wipe) and the screens of core/ with the screen registry.
void RegistrarTelasSistema();
