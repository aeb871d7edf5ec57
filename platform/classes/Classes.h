#pragma once
// The class layer in one include: streams, persistent objects and their property tables,
// components, collections, string lists, the class registry and component streaming.
#include "ClassesErrors.h"
#include "Collection.h"
#include "Component.h"
#include "Filer.h"
#include "Persistent.h"
#include "PropTable.h"
#include "Streams.h"
#include "StringList.h"
#include "TypInfo.h"
