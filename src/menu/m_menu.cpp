#include "m_menu.h"

// stub: the menus.
void M_Init() {}
bool M_Responder(event_t *) { return false; }
void M_Ticker() {}
void M_Drawer() {}
void M_ResetMenu() {}
void M_StartControlPanel() {}
