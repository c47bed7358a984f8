#pragma once
// Everything a plug-in built on the framework uses.

#include "framework/iplug/app_support_path.h"
#include "framework/iplug/byte_chunk.h"
#include "framework/iplug/channel_io.h"
#include "framework/iplug/config.h"
#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/editor_view.h"
#include "framework/iplug/ig_editor_delegate.h"
#include "framework/iplug/iplug_types.h"
#include "framework/iplug/message_box.h"
#include "framework/iplug/param.h"
#include "framework/iplug/plug_api_base.h"
#include "framework/iplug/plug_processor.h"
#include "framework/iplug/plugin_base.h"
#include "framework/iplug/timer.h"
#include "framework/iplug/wdl_string.h"
