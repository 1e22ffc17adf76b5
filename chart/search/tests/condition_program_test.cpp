#include "search/searcher_doc.h"
#include <gtest/gtest.h>
