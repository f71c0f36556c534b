#pragma once

// Basic types of our ID3v2 reader and writer: encodings, versions, flag sets and the error class.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <stdexcept>

// A small set of enumeration values (every enumeration used here has fewer than 32 members).
template<typename E>
class TJvID3Set {
public:
    constexpr TJvID3Set() = default;
    constexpr TJvID3Set(std::initializer_list<E> items)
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
    friend constexpr bool operator==(TJvID3Set a, TJvID3Set b) { return a.m_bits == b.m_bits; }

private:
    static constexpr quint32 bit(E e) { return quint32(1) << static_cast<int>(e); }
    quint32 m_bits = 0;
};

enum TJvID3Encoding : quint8 { ienISO_8859_1 = 0, ienUTF_16 = 1, ienUTF_16BE = 2, ienUTF_8 = 3 };
using TJvID3Encodings = TJvID3Set<TJvID3Encoding>;

enum TJvID3ForceEncoding { ifeDontCare, ifeISO_8859_1, ifeUTF_16, ifeUTF_16BE, ifeUTF_8, ifeAuto };

enum TJvID3Version { iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4 };

enum TJvID3ForceVersion { ifvDontCare, ifv2_2, ifv2_3, ifv2_4 };

enum TJvID3HeaderFlag { hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent };
using TJvID3HeaderFlags = TJvID3Set<TJvID3HeaderFlag>;

enum TJvID3HeaderExtendedFlag { hefTagIsAnUpdate, hefCRCDataPresent, hefTagRestrictions };
using TJvID3HeaderExtendedFlags = TJvID3Set<TJvID3HeaderExtendedFlag>;

enum TJvID3TagSizeRestriction : quint8 {
    tsrMax128Frames_1MB,
    tsrMax64Frames_128KB,
    tsrMax32Frames_40KB,
    tsrMax32Frames_4KB
};
enum TJvID3TextEncodingRestriction : quint8 { terNoRestrictions, terOnlyISO_8859_1orUTF8 };
enum TJvID3TextFieldsSizeRestriction : quint8 { tfszNoRestrictions, tfszMax1024Char, tfszMax128Char, tfszMax30Char };
enum TJvID3ImageEncodingRestriction : quint8 { ierNoRestrictions, ierOnlyPNGorJPEG };
enum TJvID3ImageSizeRestriction : quint8 { isrNoRestrictions, isrMax256x256, isrMax64x64, isr64x64UnlessRequired };

struct TJvID3Restrictions {
    TJvID3TagSizeRestriction RTagSize = tsrMax128Frames_1MB;
    TJvID3TextEncodingRestriction RTextEncoding = terNoRestrictions;
    TJvID3TextFieldsSizeRestriction RTextFieldsSize = tfszNoRestrictions;
    TJvID3ImageEncodingRestriction RImageEncoding = ierNoRestrictions;
    TJvID3ImageSizeRestriction RImageSize = isrNoRestrictions;
    friend bool operator==(const TJvID3Restrictions &, const TJvID3Restrictions &) = default;
};

enum TJvID3FrameHeaderFlag {
    fhfOnTagAlterDiscardFrame,
    fhfOnFileAlterDiscardFrame,
    fhfReadOnly,
    fhfIsCompressed,
    fhfIsEncrypted,
    fhfContainsGroupInformation,
    fhfUnsynchronisationApplied,
    fhfDataLengthIndicator
};
using TJvID3FrameHeaderFlags = TJvID3Set<TJvID3FrameHeaderFlag>;

enum TJvID3HandleError { heAutoCorrect, heRaise, heBoolean };

enum TJvID3ControllerOption {
    coAutoCorrect,
    coRemoveEmptyFrames,
    // Checks, empty-frame removal and re-encoding touch only the frames changed since the tag
    // was read; every other frame goes back into the file exactly as it was read.
    coOnlyChangedFrames
};
using TJvID3ControllerOptions = TJvID3Set<TJvID3ControllerOption>;

enum TJvID3ControllerState { icsReading, icsWriting, icsUsingTempStream };
using TJvID3ControllerStates = TJvID3Set<TJvID3ControllerState>;

enum TJvID3Event { ideFrameChange, ideID3Change, ideFrameListChange };

// Every error of the ID3v2 reader and writer. The message is complete (controller name and frame
// prefixes already applied).
class EJvID3Error : public std::runtime_error {
public:
    explicit EJvID3Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Raises an EJvID3Error, with "name: " in front when the owning controller has a name.
[[noreturn]] void ID3Error(const QString &message, const QString &controllerName = QString());

// Conditions that only a programming error can produce.
[[noreturn]] void ID3Assert(const char *message);

// Major version byte to version and back.
TJvID3Version ID3MajorToVersion(quint8 major);
TJvID3Version ID3ForceToVersion(TJvID3ForceVersion v);
TJvID3Encoding ID3ForceToEncoding(TJvID3ForceEncoding e);
