#pragma once

#include <QDialog>

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class UpDown;

// The Options window: every setting of the program as live controls. Other windows read the
// controls directly while they run; the settings loader fills them at start-up and the close
// writes them back. Closing the window only hides it.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget *parent = nullptr);

    // Page list indexes.
    enum Page { PageGeneral = 0, PageGrids = 1, PageColors = 2, PageFonts = 3, PageServices = 4 };

    // The title bar: the page title centred in the title panel's markup.
    void setTitle(const QString &title);
    QString titleMarkup() const;
    // The title text of a page (Services adds " - " and the pager page's caption).
    QString pageTitle(int page) const;
    // Shows a page and its title, as choosing it in the page list does while the window is shown.
    void showPage(int page);
    // Prepares the window on its first page while hidden (end of the settings loading).
    void prepareFirstPage();

    // Writes the language's texts into every caption and option list of the window.
    void applyLanguageTexts();
    // Sets a sample label's caption from its font: "name, size pt".
    static void setFontSampleCaption(QLabel *label);

    // The twelve style names of the program and grid style lists.
    static QStringList styleNames();

    // ---- the frame
    QListWidget *ListView = nullptr;
    QLabel *AdvPanelCaption = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *grbGeneral = nullptr;
    QWidget *grbGrids = nullptr;
    QWidget *grbColor = nullptr;
    QWidget *grbFont = nullptr;
    QWidget *grbServices = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblAutosized = nullptr;

    // ---- General
    QLabel *lblCLanguage = nullptr;
    QComboBox *cbLanguages = nullptr;
    QLabel *lblCMenuStyle = nullptr;
    QComboBox *cbMenuStyle = nullptr;
    QLabel *lblCGridStyle = nullptr;
    QComboBox *cbGridStyle = nullptr;
    QLabel *lblCAtStart = nullptr;
    QComboBox *cbAtTheStart = nullptr;
    QCheckBox *cbSaveRecent = nullptr;
    QCheckBox *cbAssociateFiles = nullptr;
    QCheckBox *cbRemoveSpaces = nullptr;
    QCheckBox *cbSysTray = nullptr;
    QCheckBox *cbAutoCheckUpdates = nullptr;
    QLabel *lblCWinAmp = nullptr;
    QLineEdit *edWinAmp = nullptr;
    QToolButton *btnWinAmpBrowse = nullptr;
    QLabel *lblCWMP = nullptr;
    QLineEdit *edWMP = nullptr;
    QToolButton *btnWMPBrowse = nullptr;
    QLabel *lblCAIMP = nullptr;
    QLineEdit *edAIMP = nullptr;
    QToolButton *btnAIMPBrowse = nullptr;

    // ---- String Grids
    QCheckBox *chActiveRowShow = nullptr;
    QCheckBox *chSizeHeightWhileTyping = nullptr;
    QCheckBox *chSizeWidthWhileTyping = nullptr;
    QCheckBox *chWordWrap = nullptr;
    QCheckBox *chShowSel = nullptr;
    QCheckBox *chSelRectangle = nullptr;
    QCheckBox *chSelResize = nullptr;
    QCheckBox *chVertLine = nullptr;
    QCheckBox *chHorzLine = nullptr;
    QCheckBox *chHintShowSizing = nullptr;
    QCheckBox *chHintShowLargeText = nullptr;
    QCheckBox *chHintShowCells = nullptr;
    QCheckBox *chHideFocusRect = nullptr;
    QCheckBox *chCurWalk = nullptr;
    QLabel *lblCScrollBars = nullptr;
    QComboBox *cbScrollBars = nullptr;
    QLabel *lblCHomeEndKeyNav = nullptr;
    QComboBox *cbHomeEndKeyNav = nullptr;
    QLabel *lblCScrollHints = nullptr;
    QComboBox *cbScrollHints = nullptr;
    QLabel *lblCLook = nullptr;
    QComboBox *cbLook = nullptr;
    QLabel *lblCFixedRowHeight = nullptr;
    QLineEdit *edFixedRowHeight = nullptr;
    UpDown *udFixedRowHeight = nullptr;
    QLabel *lblCDefRowHeight = nullptr;
    QLineEdit *edDefRowHeight = nullptr;
    UpDown *udDefRowHeight = nullptr;
    QLabel *lblGridMouseClick = nullptr;
    QComboBox *cbGridMouseClick = nullptr;
    QLabel *lblGridKeyPress = nullptr;
    QComboBox *cbGridKeyPress = nullptr;

    // ---- Colors
    QLabel *lblCGridSelColor = nullptr;
    ColorSwatch *shGridSelColor = nullptr;
    QLabel *lblCGridSelColorTo = nullptr;
    ColorSwatch *shGridSelColorTo = nullptr;
    QLabel *lblCGridBackground = nullptr;
    ColorSwatch *shGridBackground = nullptr;
    QLabel *lblGridAcRow = nullptr;
    ColorSwatch *shGridAcRow = nullptr;
    QLabel *lblCGridSelText = nullptr;
    ColorSwatch *shGridSelText = nullptr;
    QLabel *lblCGridHint = nullptr;
    ColorSwatch *shGridHint = nullptr;
    QLabel *lblCGridLine = nullptr;
    ColorSwatch *shGridLine = nullptr;
    QCheckBox *chGridBands = nullptr;
    QLabel *lblBandsPrimaryCapt = nullptr;
    ColorSwatch *shBandsPrimary = nullptr;
    QLabel *lblBandsSecondaryCapt = nullptr;
    ColorSwatch *shBandsSecondary = nullptr;
    QCheckBox *chGridPicBackground = nullptr;
    QLabel *lblCBitmap = nullptr;
    QLineEdit *edBitmap = nullptr;
    QToolButton *btnBitmap = nullptr;
    QLabel *lblCLeftPos = nullptr;
    QLineEdit *edLeftPos = nullptr;
    UpDown *udLeftPos = nullptr;
    QLabel *lblCTopPos = nullptr;
    QLineEdit *edTopPos = nullptr;
    UpDown *udTopPos = nullptr;
    QLabel *lblCCells = nullptr;
    QComboBox *cbCells = nullptr;
    QLabel *lblCDisplay = nullptr;
    QComboBox *cbDisplay = nullptr;

    // ---- Fonts
    QGroupBox *grbCGridCellsFont = nullptr;
    QLabel *lblGridCellsFont = nullptr;
    QLabel *lblCGridCellsFontColor = nullptr;
    ColorSwatch *shGridCellsFont = nullptr;
    QGroupBox *grbCGridFixedFont = nullptr;
    QLabel *lblGridFixedFont = nullptr;
    QLabel *lblCGridFixedCellsFontColor = nullptr;
    ColorSwatch *shGridFixedCellsFont = nullptr;

    // ---- Services
    QTabWidget *OfficePager = nullptr;
    QWidget *paTagEditor = nullptr;
    QWidget *paTagFName = nullptr;
    QWidget *paPlayer = nullptr;
    QWidget *paConverter = nullptr;
    QCheckBox *chTEHighLighting = nullptr;
    QGroupBox *gbTEHighlighting = nullptr;
    ColorSwatch *shTEID3v1 = nullptr;
    ColorSwatch *shTEID3v2 = nullptr;
    ColorSwatch *shTEID3v1v2 = nullptr;
    ColorSwatch *shTEWma = nullptr;
    ColorSwatch *shTEApe = nullptr;
    ColorSwatch *shTEOgg = nullptr;
    ColorSwatch *shTEFlac = nullptr;
    ColorSwatch *shTEMP4 = nullptr;
    ColorSwatch *shTENoTagsNotFound = nullptr;
    QLabel *lblTEID3v1 = nullptr;
    QLabel *lblTEID3v2 = nullptr;
    QLabel *lblTEID3v1v2 = nullptr;
    QLabel *lblTEWma = nullptr;
    QLabel *lblTEApe = nullptr;
    QLabel *lblTEOgg = nullptr;
    QLabel *lblTEFlac = nullptr;
    QLabel *Label1 = nullptr; // MP4 tags
    QLabel *lblTENoTagsNotFound = nullptr;
    QCheckBox *chTagFnColorHighlighting = nullptr;
    QGroupBox *gbTagFnColorHight = nullptr;
    ColorSwatch *shTagFnSuccess = nullptr;
    QLabel *gbTagFnLblCSuccess = nullptr;
    ColorSwatch *shTagFnError = nullptr;
    QLabel *gbTagFnCheckError = nullptr;
    QCheckBox *chPlAlwaysPlayer = nullptr;
    QCheckBox *cbShowNotify = nullptr;
    QCheckBox *cbRemainingTime = nullptr;
    QGroupBox *grbPlTimeFormat = nullptr;
    QRadioButton *rbPlMinSec = nullptr;
    QRadioButton *rbPlHrsMinSec = nullptr;
    QCheckBox *cbHiddenMode = nullptr;
    QCheckBox *cbOutputSameAsSource = nullptr;
    QLabel *lblOutputFolder = nullptr;
    QLineEdit *edConvertOutputPath = nullptr;
    QToolButton *gbtnOutConv = nullptr;

    // Every colour swatch of the window, in the order of the pages.
    QList<ColorSwatch *> swatches() const;

public Q_SLOTS:
    void ListViewChanging(int index);
    void OfficePagerChanging(int index);
    void btnCloseClick();
    void chTEHighLightingClick();
    void chTagFnColorHighlightingClick();
    void btnWinAmpBrowseClick();
    void btnWMPBrowseClick();
    void btnAIMPBrowseClick();
    // The language list's change: applies the chosen language file and renews what applying a
    // language does not renew itself. Also run by the main window's language menu.
    void cbLanguagesChange();
    void cbSaveRecentClick();
    void cbAssociateFilesClick();
    void cbAtTheStartChange();
    void cbGridMouseClickChange();
    void cbGridKeyPressChange();
    void cbCellsChange();
    void cbDisplayChange();
    void cbScrollBarsChange();
    void cbHomeEndKeyNavChange();
    void cbScrollHintsChange();
    void cbLookChange();
    void gbtnOutConvClick();
    void cbOutputSameAsSourceClick();
    void shGridSelColorMouseUp(ColorSwatch *swatch);
    void lblAcColFontClick(QLabel *label);
    // Writes every setting back (the main window's close, once its catalog is settled).
    void saveSettingsAtClose();

Q_SIGNALS:
    // A swatch's colour was chosen (or the dialog cancelled): its targets take it again.
    void swatchColorApplied(ColorSwatch *swatch);
    // A sample label's font was chosen (or the dialog cancelled): its grids take it again.
    void sampleFontApplied(QLabel *label);
    // A grid option list changed by the user: its grids take the new choice.
    void gridOptionListChanged(QComboBox *list);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    QWidget *buildGeneralPage();
    QWidget *buildGridsPage();
    QWidget *buildColorsPage();
    QWidget *buildFontsPage();
    QWidget *buildServicesPage();
    void browsePlayer(QLineEdit *edit);
    void writeListIndex(const char *section, const char *name, QComboBox *list);
    void setHighlightingGroup(bool on, const QList<QWidget *> &labels, const QList<ColorSwatch *> &swatches);
};

extern TfrmOptions *frmOptions;
