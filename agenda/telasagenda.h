#pragma once

// Registers the appointment book with the screen registry.
void RegistrarTelasAgenda();
