#pragma once
// The widgets' events are the engine's bound events (a target, a method name, an optional
// constant argument, plus listeners from code).
#include "platform/engine/event.h"
#include "platform/engine/registry.h"
