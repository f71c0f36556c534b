/*
 * Translates between text and the numeric ids and row numbers the tag code works with, for frame
 * identifiers and for ISO 639-2 languages. Two constant tables hold the data; a TermFinder turns
 * them into hash tables once, when the first text look-up asks for it through finder(). Text to id
 * goes through those hashes, while id to text and row to code index the tables directly. Unknown
 * frame text gives fiUnknownFrame, malformed text fiErrorFrame and an unknown language -1; a wrong
 * size passed to FrameIDToString throws.
 */
#include "tags/id3v2_terms.h"

#include "tags/id3v2_types.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

// The two spellings of one frame: three characters as in ID3v2.2, four as in 2.3 and later. An
// empty text marks a frame that has no spelling of that width. Both pointers must be non-null,
// since the code looks at the first character straight away.
struct FrameTexts {
    const char *shortText;
    const char *longText;
};

// Indexed by Id3v2FrameID, so the row order has to follow that enum exactly; the names beside the
// rows are only a reading aid. A row too many does not compile, but a row too few leaves null
// pointers at the end, which TermFinder would dereference. Inserting an id in the enum means
// inserting its row at the same place, or later frames take their neighbours' texts. The row
// holding "TT2" and "TIT2", for example, is what makes both texts lead to the same id.
const FrameTexts kFrameTexts[kID3FrameIDCount] = {
    {"", ""},        // fiErrorFrame
    {"", ""},        // fiPaddingFrame
    {"", ""},        // fiUnknownFrame
    {"CRA", "AENC"}, // fiAudioCrypto
    {"PIC", "APIC"}, // fiPicture
    {"", "ASPI"},    // fiAudioSeekPoint
    {"COM", "COMM"}, // fiComment
    {"", "COMR"},    // fiCommercial
    {"", "ENCR"},    // fiCryptoReg
    {"", "EQU2"},    // fiEqualization2
    {"EQU", "EQUA"}, // fiEqualization
    {"ETC", "ETCO"}, // fiEventTiming
    {"GEO", "GEOB"}, // fiGeneralObject
    {"", "GRID"},    // fiGroupingReg
    {"IPL", "IPLS"}, // fiInvolvedPeople
    {"LNK", "LINK"}, // fiLinkedInfo
    {"MCI", "MCDI"}, // fiCDID
    {"MLL", "MLLT"}, // fiMPEGLookup
    {"", "OWNE"},    // fiOwnership
    {"", "PRIV"},    // fiPrivate
    {"CNT", "PCNT"}, // fiPlayCounter
    {"POP", "POPM"}, // fiPopularimeter
    {"", "POSS"},    // fiPositionsync
    {"BUF", "RBUF"}, // fiBufferSize
    {"", "RVA2"},    // fiVolumeAdj2
    {"RVA", "RVAD"}, // fiVolumeAdj
    {"REV", "RVRB"}, // fiReverb
    {"", "SEEK"},    // fiSeekFrame
    {"", "SIGN"},    // fiSignature
    {"SLT", "SYLT"}, // fiSyncedLyrics
    {"STC", "SYTC"}, // fiSyncedTempo
    {"TAL", "TALB"}, // fiAlbum
    {"TBP", "TBPM"}, // fiBPM
    {"TCM", "TCOM"}, // fiComposer
    {"TCO", "TCON"}, // fiContentType
    {"TCR", "TCOP"}, // fiCopyright
    {"TDA", "TDAT"}, // fiDate
    {"", "TDEN"},    // fiEncodingTime
    {"TDY", "TDLY"}, // fiPlaylistDelay
    {"", "TDOR"},    // fiOrigReleaseTime
    {"", "TDRC"},    // fiRecordingTime
    {"", "TDRL"},    // fiReleaseTime
    {"", "TDTG"},    // fiTaggingTime
    {"", "TIPL"},    // fiInvolvedPeople2
    {"TEN", "TENC"}, // fiEncodedBy
    {"TXT", "TEXT"}, // fiLyricist
    {"TFT", "TFLT"}, // fiFileType
    {"TIM", "TIME"}, // fiTime
    {"TT1", "TIT1"}, // fiContentGroup
    {"TT2", "TIT2"}, // fiTitle
    {"TT3", "TIT3"}, // fiSubTitle
    {"TKE", "TKEY"}, // fiInitialKey
    {"TLA", "TLAN"}, // fiLanguage
    {"TLE", "TLEN"}, // fiSongLen
    {"", "TMCL"},    // fiMusicianCreditList
    {"TMT", "TMED"}, // fiMediaType
    {"", "TMOO"},    // fiMood
    {"TOT", "TOAL"}, // fiOrigAlbum
    {"TOF", "TOFN"}, // fiOrigFileName
    {"TOL", "TOLY"}, // fiOrigLyricist
    {"TOA", "TOPE"}, // fiOrigArtist
    {"TOR", "TORY"}, // fiOrigYear
    {"", "TOWN"},    // fiFileOwner
    {"TP1", "TPE1"}, // fiLeadArtist
    {"TP2", "TPE2"}, // fiBand
    {"TP3", "TPE3"}, // fiConductor
    {"TP4", "TPE4"}, // fiMixArtist
    {"TPA", "TPOS"}, // fiPartInSet
    {"", "TPRO"},    // fiProducedNotice
    {"TPB", "TPUB"}, // fiPublisher
    {"TRK", "TRCK"}, // fiTrackNum
    {"TRD", "TRDA"}, // fiRecordingDates
    {"TRN", "TRSN"}, // fiNetRadioStation
    {"TRO", "TRSO"}, // fiNetRadioOwner
    {"TSI", "TSIZ"}, // fiSize
    {"", "TSOA"},    // fiAlbumSortOrder
    {"", "TSOP"},    // fiPerformerSortOrder
    {"", "TSOT"},    // fiTitleSortOrder
    {"TRC", "TSRC"}, // fiISRC
    {"", "TSSE"},    // fiEncoderSettings
    {"TSS", "TSST"}, // fiSetSubTitle
    {"TXX", "TXXX"}, // fiUserText
    {"TYE", "TYER"}, // fiYear
    {"UFI", "UFID"}, // fiUniqueFileID
    {"", "USER"},    // fiTermsOfUse
    {"ULT", "USLT"}, // fiUnsyncedLyrics
    {"WCM", "WCOM"}, // fiWWWCommercialInfo
    {"WCP", "WCOP"}, // fiWWWCopyright
    {"WAF", "WOAF"}, // fiWWWAudioFile
    {"WAR", "WOAR"}, // fiWWWArtist
    {"WAS", "WOAS"}, // fiWWWAudioSource
    {"WRA", "WORS"}, // fiWWWRadioPage
    {"WPY", "WPAY"}, // fiWWWPayment
    {"WPB", "WPUB"}, // fiWWWPublisher
    {"WXX", "WXXX"}, // fiWWWUser
    {"CRM", ""},     // fiMetaCrypto
    {"CDM", ""},     // fiMetaCompression
};

// One language: its three-letter code in lower case and its name, which may list several
// alternatives separated by semicolons. Names are UTF-16 literals, so letters such as the one in
// "Volapük" do not depend on the encoding of narrow strings.
struct Language {
    const char *code;
    const char16_t *name;
};

// The position of a row is the index the look-ups return, so inserting a row renumbers those after
// it. Some languages stand here twice, under two ISO 639-2 codes: "deu" and "ger" are both German.
// Each code finds its own row, but the name finds the one that comes first, here "deu". Codes have
// to be lower case, because look-ups lower the text they are given while the codes enter the hash
// as written. Rows run in code order, which decides that choice; the hashes themselves do not need
// it.
const Language kLanguages[] = {
    {"aar", u"Afar"},
    {"abk", u"Abkhazian"},
    {"ace", u"Achinese"},
    {"ach", u"Acoli"},
    {"ada", u"Adangme"},
    {"ady", u"Adyghe; Adygei"},
    {"afa", u"Afro-Asiatic languages"},
    {"afh", u"Afrihili"},
    {"afr", u"Afrikaans"},
    {"ain", u"Ainu"},
    {"aka", u"Akan"},
    {"akk", u"Akkadian"},
    {"alb", u"Albanian"},
    {"ale", u"Aleut"},
    {"alg", u"Algonquian languages"},
    {"alt", u"Southern Altai"},
    {"amh", u"Amharic"},
    {"ang", u"English, Old (ca. 450-1100)"},
    {"anp", u"Angika"},
    {"apa", u"Apache languages"},
    {"ara", u"Arabic"},
    {"arc", u"Official Aramaic (700-300 BCE); Imperial Aramaic (700-300 BCE)"},
    {"arg", u"Aragonese"},
    {"arm", u"Armenian"},
    {"arn", u"Mapudungun; Mapuche"},
    {"arp", u"Arapaho"},
    {"art", u"Artificial languages"},
    {"arw", u"Arawak"},
    {"asm", u"Assamese"},
    {"ast", u"Asturian; Bable; Leonese; Asturleonese"},
    {"ath", u"Athapascan languages"},
    {"aus", u"Australian languages"},
    {"ava", u"Avaric"},
    {"ave", u"Avestan"},
    {"awa", u"Awadhi"},
    {"aym", u"Aymara"},
    {"aze", u"Azerbaijani"},
    {"bad", u"Banda languages"},
    {"bai", u"Bamileke languages"},
    {"bak", u"Bashkir"},
    {"bal", u"Baluchi"},
    {"bam", u"Bambara"},
    {"ban", u"Balinese"},
    {"baq", u"Basque"},
    {"bas", u"Basa"},
    {"bat", u"Baltic languages"},
    {"bej", u"Beja; Bedawiyet"},
    {"bel", u"Belarusian"},
    {"bem", u"Bemba"},
    {"ben", u"Bengali"},
    {"ber", u"Berber languages"},
    {"bho", u"Bhojpuri"},
    {"bih", u"Bihari languages"},
    {"bik", u"Bikol"},
    {"bin", u"Bini; Edo"},
    {"bis", u"Bislama"},
    {"bla", u"Siksika"},
    {"bnt", u"Bantu (Other)"},
    {"bod", u"Tibetan"},
    {"bos", u"Bosnian"},
    {"bra", u"Braj"},
    {"bre", u"Breton"},
    {"btk", u"Batak languages"},
    {"bua", u"Buriat"},
    {"bug", u"Buginese"},
    {"bul", u"Bulgarian"},
    {"bur", u"Burmese"},
    {"byn", u"Blin; Bilin"},
    {"cad", u"Caddo"},
    {"cai", u"Central American Indian languages"},
    {"car", u"Galibi Carib"},
    {"cat", u"Catalan; Valencian"},
    {"cau", u"Caucasian languages"},
    {"ceb", u"Cebuano"},
    {"cel", u"Celtic languages"},
    {"ces", u"Czech"},
    {"cha", u"Chamorro"},
    {"chb", u"Chibcha"},
    {"che", u"Chechen"},
    {"chg", u"Chagatai"},
    {"chi", u"Chinese"},
    {"chk", u"Chuukese"},
    {"chm", u"Mari"},
    {"chn", u"Chinook jargon"},
    {"cho", u"Choctaw"},
    {"chp", u"Chipewyan; Dene Suline"},
    {"chr", u"Cherokee"},
    {"chu", u"Church Slavic; Old Slavonic; Church Slavonic; Old Bulgarian; Old Church Slavonic"},
    {"chv", u"Chuvash"},
    {"chy", u"Cheyenne"},
    {"cmc", u"Chamic languages"},
    {"cnr", u"Montenegrin"},
    {"cop", u"Coptic"},
    {"cor", u"Cornish"},
    {"cos", u"Corsican"},
    {"cpe", u"Creoles and pidgins, English based"},
    {"cpf", u"Creoles and pidgins, French-based"},
    {"cpp", u"Creoles and pidgins, Portuguese-based"},
    {"cre", u"Cree"},
    {"crh", u"Crimean Tatar; Crimean Turkish"},
    {"crp", u"Creoles and pidgins"},
    {"csb", u"Kashubian"},
    {"cus", u"Cushitic languages"},
    {"cym", u"Welsh"},
    {"cze", u"Czech"},
    {"dak", u"Dakota"},
    {"dan", u"Danish"},
    {"dar", u"Dargwa"},
    {"day", u"Land Dayak languages"},
    {"del", u"Delaware"},
    {"den", u"Slave (Athapascan)"},
    {"deu", u"German"},
    {"dgr", u"Dogrib"},
    {"din", u"Dinka"},
    {"div", u"Divehi; Dhivehi; Maldivian"},
    {"doi", u"Dogri"},
    {"dra", u"Dravidian languages"},
    {"dsb", u"Lower Sorbian"},
    {"dua", u"Duala"},
    {"dum", u"Dutch, Middle (ca. 1050-1350)"},
    {"dut", u"Dutch; Flemish"},
    {"dyu", u"Dyula"},
    {"dzo", u"Dzongkha"},
    {"efi", u"Efik"},
    {"egy", u"Egyptian (Ancient)"},
    {"eka", u"Ekajuk"},
    {"ell", u"Greek, Modern (1453-)"},
    {"elx", u"Elamite"},
    {"eng", u"English"},
    {"enm", u"English, Middle (1100-1500)"},
    {"epo", u"Esperanto"},
    {"est", u"Estonian"},
    {"eus", u"Basque"},
    {"ewe", u"Ewe"},
    {"ewo", u"Ewondo"},
    {"fan", u"Fang"},
    {"fao", u"Faroese"},
    {"fas", u"Persian"},
    {"fat", u"Fanti"},
    {"fij", u"Fijian"},
    {"fil", u"Filipino; Pilipino"},
    {"fin", u"Finnish"},
    {"fiu", u"Finno-Ugrian languages"},
    {"fon", u"Fon"},
    {"fra", u"French"},
    {"fre", u"French"},
    {"frm", u"French, Middle (ca. 1400-1600)"},
    {"fro", u"French, Old (842-ca. 1400)"},
    {"frr", u"Northern Frisian"},
    {"frs", u"Eastern Frisian"},
    {"fry", u"Western Frisian"},
    {"ful", u"Fulah"},
    {"fur", u"Friulian"},
    {"gaa", u"Ga"},
    {"gay", u"Gayo"},
    {"gba", u"Gbaya"},
    {"gem", u"Germanic languages"},
    {"geo", u"Georgian"},
    {"ger", u"German"},
    {"gez", u"Geez"},
    {"gil", u"Gilbertese"},
    {"gla", u"Gaelic; Scottish Gaelic"},
    {"gle", u"Irish"},
    {"glg", u"Galician"},
    {"glv", u"Manx"},
    {"gmh", u"German, Middle High (ca. 1050-1500)"},
    {"goh", u"German, Old High (ca. 750-1050)"},
    {"gon", u"Gondi"},
    {"gor", u"Gorontalo"},
    {"got", u"Gothic"},
    {"grb", u"Grebo"},
    {"grc", u"Greek, Ancient (to 1453)"},
    {"gre", u"Greek, Modern (1453-)"},
    {"grn", u"Guarani"},
    {"gsw", u"Swiss German; Alemannic; Alsatian"},
    {"guj", u"Gujarati"},
    {"gwi", u"Gwich'in"},
    {"hai", u"Haida"},
    {"hat", u"Haitian; Haitian Creole"},
    {"hau", u"Hausa"},
    {"haw", u"Hawaiian"},
    {"heb", u"Hebrew"},
    {"her", u"Herero"},
    {"hil", u"Hiligaynon"},
    {"him", u"Himachali languages; Western Pahari languages"},
    {"hin", u"Hindi"},
    {"hit", u"Hittite"},
    {"hmn", u"Hmong; Mong"},
    {"hmo", u"Hiri Motu"},
    {"hrv", u"Croatian"},
    {"hsb", u"Upper Sorbian"},
    {"hun", u"Hungarian"},
    {"hup", u"Hupa"},
    {"hye", u"Armenian"},
    {"iba", u"Iban"},
    {"ibo", u"Igbo"},
    {"ice", u"Icelandic"},
    {"ido", u"Ido"},
    {"iii", u"Sichuan Yi; Nuosu"},
    {"ijo", u"Ijo languages"},
    {"iku", u"Inuktitut"},
    {"ile", u"Interlingue; Occidental"},
    {"ilo", u"Iloko"},
    {"ina", u"Interlingua (International Auxiliary Language Association)"},
    {"inc", u"Indic languages"},
    {"ind", u"Indonesian"},
    {"ine", u"Indo-European languages"},
    {"inh", u"Ingush"},
    {"ipk", u"Inupiaq"},
    {"ira", u"Iranian languages"},
    {"iro", u"Iroquoian languages"},
    {"isl", u"Icelandic"},
    {"ita", u"Italian"},
    {"jav", u"Javanese"},
    {"jbo", u"Lojban"},
    {"jpn", u"Japanese"},
    {"jpr", u"Judeo-Persian"},
    {"jrb", u"Judeo-Arabic"},
    {"kaa", u"Kara-Kalpak"},
    {"kab", u"Kabyle"},
    {"kac", u"Kachin; Jingpho"},
    {"kal", u"Kalaallisut; Greenlandic"},
    {"kam", u"Kamba"},
    {"kan", u"Kannada"},
    {"kar", u"Karen languages"},
    {"kas", u"Kashmiri"},
    {"kat", u"Georgian"},
    {"kau", u"Kanuri"},
    {"kaw", u"Kawi"},
    {"kaz", u"Kazakh"},
    {"kbd", u"Kabardian"},
    {"kha", u"Khasi"},
    {"khi", u"Khoisan languages"},
    {"khm", u"Central Khmer"},
    {"kho", u"Khotanese; Sakan"},
    {"kik", u"Kikuyu; Gikuyu"},
    {"kin", u"Kinyarwanda"},
    {"kir", u"Kirghiz; Kyrgyz"},
    {"kmb", u"Kimbundu"},
    {"kok", u"Konkani"},
    {"kom", u"Komi"},
    {"kon", u"Kongo"},
    {"kor", u"Korean"},
    {"kos", u"Kosraean"},
    {"kpe", u"Kpelle"},
    {"krc", u"Karachay-Balkar"},
    {"krl", u"Karelian"},
    {"kro", u"Kru languages"},
    {"kru", u"Kurukh"},
    {"kua", u"Kuanyama; Kwanyama"},
    {"kum", u"Kumyk"},
    {"kur", u"Kurdish"},
    {"kut", u"Kutenai"},
    {"lad", u"Ladino"},
    {"lah", u"Lahnda"},
    {"lam", u"Lamba"},
    {"lao", u"Lao"},
    {"lat", u"Latin"},
    {"lav", u"Latvian"},
    {"lez", u"Lezghian"},
    {"lim", u"Limburgan; Limburger; Limburgish"},
    {"lin", u"Lingala"},
    {"lit", u"Lithuanian"},
    {"lol", u"Mongo"},
    {"loz", u"Lozi"},
    {"ltz", u"Luxembourgish; Letzeburgesch"},
    {"lua", u"Luba-Lulua"},
    {"lub", u"Luba-Katanga"},
    {"lug", u"Ganda"},
    {"lui", u"Luiseno"},
    {"lun", u"Lunda"},
    {"luo", u"Luo (Kenya and Tanzania)"},
    {"lus", u"Lushai"},
    {"mac", u"Macedonian"},
    {"mad", u"Madurese"},
    {"mag", u"Magahi"},
    {"mah", u"Marshallese"},
    {"mai", u"Maithili"},
    {"mak", u"Makasar"},
    {"mal", u"Malayalam"},
    {"man", u"Mandingo"},
    {"mao", u"Maori"},
    {"map", u"Austronesian languages"},
    {"mar", u"Marathi"},
    {"mas", u"Masai"},
    {"may", u"Malay"},
    {"mdf", u"Moksha"},
    {"mdr", u"Mandar"},
    {"men", u"Mende"},
    {"mga", u"Irish, Middle (900-1200)"},
    {"mic", u"Mi'kmaq; Micmac"},
    {"min", u"Minangkabau"},
    {"mis", u"Uncoded languages"},
    {"mkd", u"Macedonian"},
    {"mkh", u"Mon-Khmer languages"},
    {"mlg", u"Malagasy"},
    {"mlt", u"Maltese"},
    {"mnc", u"Manchu"},
    {"mni", u"Manipuri"},
    {"mno", u"Manobo languages"},
    {"moh", u"Mohawk"},
    {"mon", u"Mongolian"},
    {"mos", u"Mossi"},
    {"mri", u"Maori"},
    {"msa", u"Malay"},
    {"mul", u"Multiple languages"},
    {"mun", u"Munda languages"},
    {"mus", u"Creek"},
    {"mwl", u"Mirandese"},
    {"mwr", u"Marwari"},
    {"mya", u"Burmese"},
    {"myn", u"Mayan languages"},
    {"myv", u"Erzya"},
    {"nah", u"Nahuatl languages"},
    {"nai", u"North American Indian languages"},
    {"nap", u"Neapolitan"},
    {"nau", u"Nauru"},
    {"nav", u"Navajo; Navaho"},
    {"nbl", u"Ndebele, South; South Ndebele"},
    {"nde", u"Ndebele, North; North Ndebele"},
    {"ndo", u"Ndonga"},
    {"nds", u"Low German; Low Saxon; German, Low; Saxon, Low"},
    {"nep", u"Nepali"},
    {"new", u"Nepal Bhasa; Newari"},
    {"nia", u"Nias"},
    {"nic", u"Niger-Kordofanian languages"},
    {"niu", u"Niuean"},
    {"nld", u"Dutch; Flemish"},
    {"nno", u"Norwegian Nynorsk; Nynorsk, Norwegian"},
    {"nob", u"Bokmål, Norwegian; Norwegian Bokmål"},
    {"nog", u"Nogai"},
    {"non", u"Norse, Old"},
    {"nor", u"Norwegian"},
    {"nqo", u"N'Ko"},
    {"nso", u"Pedi; Sepedi; Northern Sotho"},
    {"nub", u"Nubian languages"},
    {"nwc", u"Classical Newari; Old Newari; Classical Nepal Bhasa"},
    {"nya", u"Chichewa; Chewa; Nyanja"},
    {"nym", u"Nyamwezi"},
    {"nyn", u"Nyankole"},
    {"nyo", u"Nyoro"},
    {"nzi", u"Nzima"},
    {"oci", u"Occitan (post 1500); Provençal"},
    {"oji", u"Ojibwa"},
    {"ori", u"Oriya"},
    {"orm", u"Oromo"},
    {"osa", u"Osage"},
    {"oss", u"Ossetian; Ossetic"},
    {"ota", u"Turkish, Ottoman (1500-1928)"},
    {"oto", u"Otomian languages"},
    {"paa", u"Papuan languages"},
    {"pag", u"Pangasinan"},
    {"pal", u"Pahlavi"},
    {"pam", u"Pampanga; Kapampangan"},
    {"pan", u"Panjabi; Punjabi"},
    {"pap", u"Papiamento"},
    {"pau", u"Palauan"},
    {"peo", u"Persian, Old (ca. 600-400 B.C.)"},
    {"per", u"Persian"},
    {"phi", u"Philippine languages"},
    {"phn", u"Phoenician"},
    {"pli", u"Pali"},
    {"pol", u"Polish"},
    {"pon", u"Pohnpeian"},
    {"por", u"Portuguese"},
    {"pra", u"Prakrit languages"},
    {"pro", u"Provençal, Old (to 1500)"},
    {"pus", u"Pushto; Pashto"},
    {"que", u"Quechua"},
    {"raj", u"Rajasthani"},
    {"rap", u"Rapanui"},
    {"rar", u"Rarotongan; Cook Islands Maori"},
    {"roa", u"Romance languages"},
    {"roh", u"Romansh"},
    {"rom", u"Romany"},
    {"ron", u"Romanian; Moldavian; Moldovan"},
    {"rum", u"Romanian; Moldavian; Moldovan"},
    {"run", u"Rundi"},
    {"rup", u"Aromanian; Arumanian; Macedo-Romanian"},
    {"rus", u"Russian"},
    {"sad", u"Sandawe"},
    {"sag", u"Sango"},
    {"sah", u"Yakut"},
    {"sai", u"South American Indian (Other)"},
    {"sal", u"Salishan languages"},
    {"sam", u"Samaritan Aramaic"},
    {"san", u"Sanskrit"},
    {"sas", u"Sasak"},
    {"sat", u"Santali"},
    {"scn", u"Sicilian"},
    {"sco", u"Scots"},
    {"sel", u"Selkup"},
    {"sem", u"Semitic languages"},
    {"sga", u"Irish, Old (to 900)"},
    {"sgn", u"Sign Languages"},
    {"shn", u"Shan"},
    {"sid", u"Sidamo"},
    {"sin", u"Sinhala; Sinhalese"},
    {"sio", u"Siouan languages"},
    {"sit", u"Sino-Tibetan languages"},
    {"sla", u"Slavic languages"},
    {"slk", u"Slovak"},
    {"slo", u"Slovak"},
    {"slv", u"Slovenian"},
    {"sma", u"Southern Sami"},
    {"sme", u"Northern Sami"},
    {"smi", u"Sami languages"},
    {"smj", u"Lule Sami"},
    {"smn", u"Inari Sami"},
    {"smo", u"Samoan"},
    {"sms", u"Skolt Sami"},
    {"sna", u"Shona"},
    {"snd", u"Sindhi"},
    {"snk", u"Soninke"},
    {"sog", u"Sogdian"},
    {"som", u"Somali"},
    {"son", u"Songhai languages"},
    {"sot", u"Sotho, Southern"},
    {"spa", u"Spanish; Castilian"},
    {"sqi", u"Albanian"},
    {"srd", u"Sardinian"},
    {"srn", u"Sranan Tongo"},
    {"srp", u"Serbian"},
    {"srr", u"Serer"},
    {"ssa", u"Nilo-Saharan languages"},
    {"ssw", u"Swati"},
    {"suk", u"Sukuma"},
    {"sun", u"Sundanese"},
    {"sus", u"Susu"},
    {"sux", u"Sumerian"},
    {"swa", u"Swahili"},
    {"swe", u"Swedish"},
    {"syc", u"Classical Syriac"},
    {"syr", u"Syriac"},
    {"tah", u"Tahitian"},
    {"tai", u"Tai languages"},
    {"tam", u"Tamil"},
    {"tat", u"Tatar"},
    {"tel", u"Telugu"},
    {"tem", u"Timne"},
    {"ter", u"Tereno"},
    {"tet", u"Tetum"},
    {"tgk", u"Tajik"},
    {"tgl", u"Tagalog"},
    {"tha", u"Thai"},
    {"tib", u"Tibetan"},
    {"tig", u"Tigre"},
    {"tir", u"Tigrinya"},
    {"tiv", u"Tiv"},
    {"tkl", u"Tokelau"},
    {"tlh", u"Klingon; tlhIngan-Hol"},
    {"tli", u"Tlingit"},
    {"tmh", u"Tamashek"},
    {"tog", u"Tonga (Nyasa)"},
    {"ton", u"Tonga (Tonga Islands)"},
    {"tpi", u"Tok Pisin"},
    {"tsi", u"Tsimshian"},
    {"tsn", u"Tswana"},
    {"tso", u"Tsonga"},
    {"tuk", u"Turkmen"},
    {"tum", u"Tumbuka"},
    {"tup", u"Tupi languages"},
    {"tur", u"Turkish"},
    {"tut", u"Altaic languages"},
    {"tvl", u"Tuvalu"},
    {"twi", u"Twi"},
    {"tyv", u"Tuvinian"},
    {"udm", u"Udmurt"},
    {"uga", u"Ugaritic"},
    {"uig", u"Uighur; Uyghur"},
    {"ukr", u"Ukrainian"},
    {"umb", u"Umbundu"},
    {"und", u"Undetermined"},
    {"urd", u"Urdu"},
    {"uzb", u"Uzbek"},
    {"vai", u"Vai"},
    {"ven", u"Venda"},
    {"vie", u"Vietnamese"},
    {"vol", u"Volapük"},
    {"vot", u"Votic"},
    {"wak", u"Wakashan languages"},
    {"wal", u"Walamo"},
    {"war", u"Waray"},
    {"was", u"Washo"},
    {"wel", u"Welsh"},
    {"wen", u"Sorbian languages"},
    {"wln", u"Walloon"},
    {"wol", u"Wolof"},
    {"xal", u"Kalmyk; Oirat"},
    {"xho", u"Xhosa"},
    {"yao", u"Yao"},
    {"yap", u"Yapese"},
    {"yid", u"Yiddish"},
    {"yor", u"Yoruba"},
    {"ypk", u"Yupik languages"},
    {"zap", u"Zapotec"},
    {"zbl", u"Blissymbols; Blissymbolics; Bliss"},
    {"zen", u"Zenaga"},
    {"zgh", u"Standard Moroccan Tamazight"},
    {"zha", u"Zhuang; Chuang"},
    {"zho", u"Chinese"},
    {"znd", u"Zande languages"},
    {"zul", u"Zulu"},
    {"zun", u"Zuni"},
    {"zxx", u"No linguistic content; Not applicable"},
    {"zza", u"Zaza; Dimili; Dimli; Kirdki; Kirmanjki; Zazaki"},
};
constexpr int kLanguageCount = int(sizeof(kLanguages) / sizeof(kLanguages[0]));

// Sorted look-up lists, built on first use.
struct TermFinder {
    // Kept apart by width, so a three-character text is matched only against the 2.2 spellings and
    // a four-character one against the later ones. The keys are case-sensitive.
    QHash<QByteArray, Id3v2FrameID> shortIds, longIds;
    // Lower-cased text to row in kLanguages. Several codes may share a name, so names holds fewer
    // entries than codes.
    QHash<QString, int> codes, names;

    TermFinder()
    {
        for (int i = 0; i < kID3FrameIDCount; ++i) {
            // Empty texts are left out; otherwise the frames without a spelling would share one
            // empty key, and looking it up would return whichever was inserted last.
            if (*kFrameTexts[i].shortText)
                shortIds.insert(kFrameTexts[i].shortText, Id3v2FrameID(i));
            if (*kFrameTexts[i].longText)
                longIds.insert(kFrameTexts[i].longText, Id3v2FrameID(i));
        }
        for (int i = 0; i < kLanguageCount; ++i) {
            codes.insert(QString::fromLatin1(kLanguages[i].code), i);
            // Lower-cased here and again in the look-up, which makes the match case-insensitive;
            // QString also lowers letters beyond ASCII, so "VOLAPÜK" finds "Volapük".
            QString name = QString::fromUtf16(kLanguages[i].name).toLower();
            // insert would replace an earlier entry, so without this test the last row would win.
            // With it, "French" leads to "fra" and not to the later "fre", and "Chinese" to "chi"
            // and not to "zho".
            if (!names.contains(name))
                names.insert(name, i);
        }
    }
};

// The one shared set of hashes. Look-ups by text get it as a const reference, so nothing here
// changes it after construction and several threads can read it together.
const TermFinder &finder()
{
    // Built on the first call, and the language makes other threads wait until that is done. Both
    // tables are constant data, so even a call before main finds them filled.
    static const TermFinder instance;
    return instance;
}

// Tells a possible frame id from garbage: "TT2" passes, "tt2" and "TT " do not. The length is left
// to the callers.
bool validIdText(const QByteArray &s)
{
    // Plain range comparisons, so the locale has no say and bytes from 0x80 up fail whether char
    // is signed or not. Empty text passes, as there is no character to reject.
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

} // namespace

// Distinguishes two failures: text with characters no frame id may have gives fiErrorFrame, while
// well-formed text that is not in the table gives fiUnknownFrame. Longer spellings are not
// converted; "TIT2" is merely unknown here, since only the short ones are searched.
Id3v2FrameID ID3ShortTextToFrameID(const QByteArray &S)
{
    if (!validIdText(S))
        return fiErrorFrame;
    return finder().shortIds.value(S, fiUnknownFrame);
}

Id3v2FrameID ID3LongTextToFrameID(const QByteArray &S)
{
    if (!validIdText(S))
        return fiErrorFrame;
    return finder().longIds.value(S, fiUnknownFrame);
}

// Chooses the table by length, so callers need not say whether the identifier came from a 2.2 tag
// or a later one: "TT2" and "TIT2" give the same id. Any length other than 0, 3 or 4 is an error,
// even if its characters are valid.
Id3v2FrameID StringToFrameID(const QByteArray &S)
{
    static constexpr char kZeros[4] = {};
    // This has to come first, because zero bytes fail validIdText and padding would turn into
    // fiErrorFrame. The size test also keeps memcmp inside the four bytes of kZeros. An id that is
    // only partly zero, such as 'T', 0, 0, is not padding and is refused by validIdText.
    if (S.isEmpty() || ((S.size() == 3 || S.size() == 4) && std::memcmp(S.constData(), kZeros, size_t(S.size())) == 0))
        return fiPaddingFrame;
    if (S.size() == 3)
        return ID3ShortTextToFrameID(S);
    if (S.size() == 4)
        return ID3LongTextToFrameID(S);
    return fiErrorFrame;
}

// Inverse of StringToFrameID for a chosen width: the id of "TIT2" with size 3 gives "TT2".
// AFrameID serves directly as a row index, so it must lie between 0 and kID3FrameIDCount - 1.
QByteArray FrameIDToString(Id3v2FrameID AFrameID, int ASize)
{
    // Tested before the table is read, as a size other than 3 would otherwise be treated as 4.
    // ID3Error throws, so nothing below runs.
    if (ASize != 3 && ASize != 4)
        ID3Error(QStringLiteral("Frame ID size can only be 3 or 4"));
    const char *text = ASize == 3 ? kFrameTexts[AFrameID].shortText : kFrameTexts[AFrameID].longText;
    // A frame without a spelling in this width yields ASize zero bytes, so the result keeps the
    // requested length and StringToFrameID reads it back as padding. No error is raised; callers
    // have to notice the zeros.
    return *text ? QByteArray(text) : QByteArray(ASize, '\0');
}

// Returns the row in kLanguages or -1. Case does not matter, so "ENG" and "eng" give the same row.
// Both codes of a language are accepted but give different rows, as with "fra" and "fre", so
// comparing rows treats them as different languages.
int ISO_639_2CodeToIndex(const QString &ACode)
{
    return finder().codes.value(ACode.toLower(), -1);
}

// The whole name has to match apart from case: "Spanish; Castilian" is found, "Spanish" alone
// gives -1. For a language listed under two codes the row is the first one, so going from code to
// name and back can change "ger" into "deu".
int ISO_639_2NameToIndex(const QString &AName)
{
    return finder().names.value(AName.toLower(), -1);
}

QString ISO_639_2CodeAt(int row)
{
    // A row out of range, including the -1 of a failed look-up, gives a null string, so a look-up
    // result can be passed on unchecked. Counting up from 0 until the result is null lists the
    // codes, beginning with "aar".
    return row >= 0 && row < kLanguageCount ? QString::fromLatin1(kLanguages[row].code) : QString();
}

// Accepts only codes that are in the table, in either case: "eng" and "ENG" pass, "e" and "zzz" do
// not. This is stricter than Id3v2Stream::WriteLanguage, which asks just for three bytes.
bool IsValidLanguageCode(const QString &ACode)
{
    // Row 0 is a real language, so the comparison has to be >= 0; with > 0 the code "aar" would be
    // refused.
    return ACode.size() == 3 && ISO_639_2CodeToIndex(ACode) >= 0;
}
