#pragma once

// Registers the stock screens with the screen registry.
void RegistrarTelasEstoque();
