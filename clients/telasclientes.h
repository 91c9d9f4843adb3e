#pragma once

// Registers the client-relations screens (client movement, returns,
// labels and lists, price table and maintenance) with the screen registry.
void RegistrarTelasClientes();
