// A stand-in for the program started as the Access reader, made of the reader's own child side:
//   access_reader_standin <behaviour> --quavrel-access-reader <locale> <verb> <database> [table]
// Behaviours:
//   chatty       prints blank-padded lines and hex dumps on its standard output, more than a pipe
//                holds, as the database driver does for a damaged file, then reads as the program does
//   grows        takes memory with new until there is none
//   grows-in-c   takes memory with malloc until there is none, then gives up as a C library does
//   aborts       gives up at once, having taken no memory
//   gives-up     takes memory with malloc until there is none, frees it and answers a failure of its
//                own, as the database library does ("Couldn't parse SQL")
//   fails        answers that failure at once, having taken no memory
//   no-tables    answers that the database holds no tables

#include "formats/access_reader_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t Piece = std::size_t(16) << 20;

void printLikeTheDriver()
{
    for (int page = 0; page < 64; ++page) {
        std::printf("%-70s\n", "Unrecognized format.");
        for (int line = 0; line < 64; ++line)
            std::printf("%04dx  4b 53 44 00 13 00 00 00  80 00 0b 00 44 65 73 63   KSD.........Desc\n", line * 16);
    }
    std::fflush(stdout);
}

int grow()
{
    std::vector<std::unique_ptr<char[]>> taken;
    for (;;)
        taken.emplace_back(new char[Piece]);
}

int growInC()
{
    std::vector<void *> taken;
    taken.reserve(1 << 16);
    for (;;) {
        void *piece = std::malloc(Piece);
        if (!piece)
            std::abort();
        taken.push_back(piece);
    }
}

// Takes pieces until malloc gives none, then frees them all.
void growUntilRefused()
{
    std::vector<void *> taken;
    taken.reserve(1 << 16);
    while (void *piece = std::malloc(Piece)) {
        std::memset(piece, 1, 4096);
        taken.push_back(piece);
    }
    for (void *piece : taken)
        std::free(piece);
}

int answerFailure()
{
    return AnswerAccessReader(FileResult::failure(QStringLiteral("Cannot read the table: Couldn't parse SQL")), {},
                              nullptr, 0)
               ? 0
               : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const char *behaviour = argv[1];
    if (std::strcmp(behaviour, "chatty") == 0) {
        printLikeTheDriver();
        return RunAccessReader(argc - 1, argv + 1);
    }
    if (std::strcmp(behaviour, "grows") == 0)
        return RunAccessReaderChild(grow);
    if (std::strcmp(behaviour, "grows-in-c") == 0)
        return RunAccessReaderChild(growInC);
    if (std::strcmp(behaviour, "no-tables") == 0)
        return RunAccessReaderChild([] { return AnswerAccessReader(FileResult::success(), {}, nullptr, 0) ? 0 : 1; });
    if (std::strcmp(behaviour, "gives-up") == 0)
        return RunAccessReaderChild([] {
            growUntilRefused();
            return answerFailure();
        });
    if (std::strcmp(behaviour, "fails") == 0)
        return RunAccessReaderChild(answerFailure);
    if (std::strcmp(behaviour, "aborts") == 0)
        return RunAccessReaderChild([]() -> int { std::abort(); });
    return 2;
}
