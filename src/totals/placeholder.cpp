// Placeholder so the program links until the menu lands.
#include "totals/menu.h"
namespace nuvelo { void Menumenu_Click(Diary&, int) {} }
