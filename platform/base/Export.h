// Symbol visibility. Everything is hidden by default; a module exports exactly its named entry
// points with KV_EXPORT (C linkage) and classes linked at load time with KV_EXPORT_CLASS.
#pragma once

#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#define KV_EXPORT_CLASS __attribute__((visibility("default")))
#define KV_HIDDEN __attribute__((visibility("hidden")))
