#pragma once

// The UI package's widgets, one to a header, and their registration.
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_rich_text.h"
#include "engine/ui/ui_text_input.h"
