#include <gtest/gtest.h>

#include "platform/apptitle.h"

TEST(AppTitle, IsTheProgramName)
{
    EXPECT_STREQ(AppTitle, "Quavrel");
}
