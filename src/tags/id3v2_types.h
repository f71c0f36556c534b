#pragma once

// Basic types of our ID3v2 reader and writer: encodings, versions, flag sets and the error class.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <stdexcept>

// A small set of enumeration values (every enumeration used here has fewer than 32 members).
template<typename E>
class Id3v2Set {
public:
    constexpr Id3v2Set() = default;
    constexpr Id3v2Set(std::initializer_list<E> items)
    {
        for (E e : items)
            m_bits |= bit(e);
    }
    constexpr bool has(E e) const { return (m_bits & bit(e)) != 0; }
    constexpr void add(E e) { m_bits |= bit(e); }
    constexpr void remove(E e) { m_bits &= ~bit(e); }
    constexpr void set(E e, bool on) { on ? add(e) : remove(e); }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr quint32 bits() const { return m_bits; }
    friend constexpr bool operator==(Id3v2Set a, Id3v2Set b) { return a.m_bits == b.m_bits; }

private:
    static constexpr quint32 bit(E e) { return quint32(1) << static_cast<int>(e); }
    quint32 m_bits = 0;
};

enum Id3v2Encoding : quint8 { ienISO_8859_1 = 0, ienUTF_16 = 1, ienUTF_16BE = 2, ienUTF_8 = 3 };
using Id3v2Encodings = Id3v2Set<Id3v2Encoding>;

enum Id3v2ForceEncoding { ifeDontCare, ifeISO_8859_1, ifeUTF_16, ifeUTF_16BE, ifeUTF_8, ifeAuto };

enum Id3v2Version { iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4 };

enum Id3v2ForceVersion { ifvDontCare, ifv2_2, ifv2_3, ifv2_4 };

enum Id3v2HeaderFlag { hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent };
using Id3v2HeaderFlags = Id3v2Set<Id3v2HeaderFlag>;

enum Id3v2HeaderExtendedFlag { hefTagIsAnUpdate, hefCRCDataPresent, hefTagRestrictions };
using Id3v2HeaderExtendedFlags = Id3v2Set<Id3v2HeaderExtendedFlag>;

enum Id3v2TagSizeRestriction : quint8 {
    tsrMax128Frames_1MB,
    tsrMax64Frames_128KB,
    tsrMax32Frames_40KB,
    tsrMax32Frames_4KB
};
enum Id3v2TextEncodingRestriction : quint8 { terNoRestrictions, terOnlyISO_8859_1orUTF8 };
enum Id3v2TextFieldsSizeRestriction : quint8 { tfszNoRestrictions, tfszMax1024Char, tfszMax128Char, tfszMax30Char };
enum Id3v2ImageEncodingRestriction : quint8 { ierNoRestrictions, ierOnlyPNGorJPEG };
enum Id3v2ImageSizeRestriction : quint8 { isrNoRestrictions, isrMax256x256, isrMax64x64, isr64x64UnlessRequired };

struct Id3v2Restrictions {
    Id3v2TagSizeRestriction RTagSize = tsrMax128Frames_1MB;
    Id3v2TextEncodingRestriction RTextEncoding = terNoRestrictions;
    Id3v2TextFieldsSizeRestriction RTextFieldsSize = tfszNoRestrictions;
    Id3v2ImageEncodingRestriction RImageEncoding = ierNoRestrictions;
    Id3v2ImageSizeRestriction RImageSize = isrNoRestrictions;
    friend bool operator==(const Id3v2Restrictions &, const Id3v2Restrictions &) = default;
};

enum Id3v2FrameHeaderFlag {
    fhfOnTagAlterDiscardFrame,
    fhfOnFileAlterDiscardFrame,
    fhfReadOnly,
    fhfIsCompressed,
    fhfIsEncrypted,
    fhfContainsGroupInformation,
    fhfUnsynchronisationApplied,
    fhfDataLengthIndicator
};
using Id3v2FrameHeaderFlags = Id3v2Set<Id3v2FrameHeaderFlag>;

enum Id3v2HandleError { heAutoCorrect, heRaise, heBoolean };

enum Id3v2ControllerOption {
    coAutoCorrect,
    coRemoveEmptyFrames,
    // Checks, empty-frame removal and re-encoding touch only the frames changed since the tag
    // was read; every other frame goes back into the file exactly as it was read.
    coOnlyChangedFrames
};
using Id3v2ControllerOptions = Id3v2Set<Id3v2ControllerOption>;

enum Id3v2ControllerState { icsReading, icsWriting, icsUsingTempStream };
using Id3v2ControllerStates = Id3v2Set<Id3v2ControllerState>;

enum Id3v2Event { ideFrameChange, ideID3Change, ideFrameListChange };

// Every error of the ID3v2 reader and writer. message() is the reader's own form of it, with the
// controller's name and the frame's component name in front where they are known ("Id3v2: Error in
// frame COMM (Id3v2COMM), ..."); reason() says what went wrong without them, in the words the
// program shows, and is what() as well.
class Id3v2Error : public std::runtime_error {
public:
    explicit Id3v2Error(const QString &message, const QString &reason = QString())
        : std::runtime_error((reason.isNull() ? message : reason).toStdString())
        , m_message(message)
        , m_reason(reason.isNull() ? message : reason)
    {
    }
    const QString &message() const { return m_message; }
    const QString &reason() const { return m_reason; }

private:
    QString m_message;
    QString m_reason;
};

// Raises an Id3v2Error, with "name: " in front of its message when the owning controller has a
// name; the reason is the message alone, or reason when one is given.
[[noreturn]] void ID3Error(const QString &message, const QString &controllerName = QString(),
                           const QString &reason = QString());

// Conditions that only a programming error can produce.
[[noreturn]] void ID3Assert(const char *message);

// Major version byte to version and back.
Id3v2Version ID3MajorToVersion(quint8 major);
Id3v2Version ID3ForceToVersion(Id3v2ForceVersion v);
Id3v2Encoding ID3ForceToEncoding(Id3v2ForceEncoding e);
