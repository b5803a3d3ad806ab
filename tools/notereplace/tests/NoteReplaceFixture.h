// Documents with annotations of every kind, built through the host, for the walk, wrapper and
// engine tests.
#pragma once
