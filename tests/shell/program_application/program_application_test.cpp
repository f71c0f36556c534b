#include "shell/program_application.h"

#include "platform/memory_reserve.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLocale>
#include <QObject>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

// An object whose handling of an event of its own kind fails as given, and counts the events
// handled to their end.
class Failing : public QObject {
public:
    static constexpr QEvent::Type Kind = QEvent::Type(QEvent::User + 1);
    std::function<void()> fail;
    int handled = 0;

    bool event(QEvent *e) override
    {
        if (e->type() != Kind)
            return QObject::event(e);
        if (fail)
            fail();
        ++handled;
        return true;
    }
};

bool send(Failing &object)
{
    QEvent event(Failing::Kind);
    return QCoreApplication::sendEvent(&object, &event);
}

const QString Told = QStringLiteral("There is not enough memory to finish the command.");

} // namespace

// A want of memory that no command caught and that reaches the dispatch of an event is told once,
// after the event; the program goes on: the next events are handled, and the reserve is held again.
TEST(ProgramApplication, AWantOfMemoryAtTheEventDispatchIsToldOnceAndTheProgramGoesOn)
{
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(Told, Dialogs::Ok);
    Failing object;
    object.fail = [] { throw std::bad_alloc(); };
    EXPECT_FALSE(send(object));
    EXPECT_FALSE(send(object)); // before the message: told once
    EXPECT_EQ(object.handled, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty()); // not inside the event that failed
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(MemoryReserveHeld());
    object.fail = {};
    EXPECT_TRUE(send(object));
    EXPECT_EQ(object.handled, 1);
}

// Every kind of failure to get memory is caught there; any other exception passes as it did.
TEST(ProgramApplication, OnlyWantsOfMemoryAreCaught)
{
    Failing object;
    for (const auto &fail : std::vector<std::function<void()>> {
             [] { throw std::length_error("long"); },
             [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }}) {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(Told, Dialogs::Ok);
        object.fail = fail;
        EXPECT_FALSE(send(object));
        QCoreApplication::processEvents();
    }
    object.fail = [] { throw std::runtime_error("other"); };
    EXPECT_THROW(send(object), std::runtime_error);
}

// Memory that runs out for good inside an event's handling (no command caught it): the message still
// gets its memory, from the reserve, and once the memory is back the program goes on.
TEST(ProgramApplication, MemoryRunningOutForGoodInsideAnEventIsToldFromTheReserve)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(Told, Dialogs::Ok);
    testsupport::MemoryEater eater;
    Failing object;
    object.fail = [&eater] {
        eater.eatAll();
        std::vector<char> more(4096); // fails
    };
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    EXPECT_FALSE(send(object));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages().size(), 1);
    eater.release();
    object.fail = {};
    EXPECT_TRUE(send(object));
    EXPECT_EQ(object.handled, 1);
}

// The shared main's, with the program's application object.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quavrel"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
