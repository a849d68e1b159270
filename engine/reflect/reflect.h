// Members by name at run time: values, type tables, registration and access.
#pragma once

#include "engine/reflect/members.h"
#include "engine/reflect/registry.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"
