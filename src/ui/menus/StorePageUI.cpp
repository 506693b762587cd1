#include "ui/menus/StorePageUI.h"
