// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"

#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "Allocation.h"
#include "DefaultErrorHandler.h"
#include "Files.h"
#include "PaneAccessibility.h"
#include "ScintillaLoader.h"
#include "Utf8MimeData.h"

namespace tally {

namespace {

// Where a text this large goes, the heap's freed pages go back to the system.
constexpr std::intptr_t kLargeText = std::intptr_t{1} << 20u;

}  // namespace

TMemo::TMemo(QWidget* parent)
    : QsciScintilla(parent),
      direct_(reinterpret_cast<DirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION))),
      directSelf_(reinterpret_cast<std::intptr_t>(SendScintillaPtrResult(SCI_GETDIRECTPOINTER))) {
    setUtf8(true);
    for (int margin = 0; margin < 5; ++margin) {
        setMarginWidth(margin, 0);
    }
    setWrapMode(WrapNone);
    setAutoIndent(false);
    setCaretLineVisible(false);
    setBraceMatching(NoBraceMatch);
    setFolding(NoFoldStyle);
    // With annotations shown, showing a document visits every line for its annotation height.
    setAnnotationDisplay(AnnotationHidden);
    setMarginsBackgroundColor(palette().color(QPalette::Base));
    setSelectionBackgroundColor(palette().color(QPalette::Highlight));
    setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // The lines on show keep their layouts: kept for the caret's line alone, the caret's blink
    // at the end of a 1 MB line measured the line anew each time and kept a core busy, where
    // it now takes 5%.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_HIDESELECTION, 1);
    removeEditorKeys();
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int modification, const char*, int length, int, int, int, int, int,
                   int) { beforeEdit(position, modification, length); });
    connect(this, &QsciScintillaBase::QSCN_SELCHANGED, this, [this](bool selected) {
        if (!selected) {
            withdrawSelection();
        }
    });
    PaneAccessibility::follow(*this);
    // The binding keeps a reference to the pane's first document for the pane's whole life; the
    // text lives in documents of the pane's own, so that replacing one frees it.
    clearDocument();
}

void TMemo::removeEditorKeys() {
    // Keys of a code editor that a plain text pane does not have.
    const QsciCommand::Command extras[] = {
        QsciCommand::LineDuplicate,
        QsciCommand::LineCut,
        QsciCommand::LineDelete,
        QsciCommand::LineCopy,
        QsciCommand::LineTranspose,
        QsciCommand::SelectionDuplicate,
        QsciCommand::SelectionLowerCase,
        QsciCommand::SelectionUpperCase,
        QsciCommand::EditToggleOvertype,
        QsciCommand::ZoomIn,
        QsciCommand::ZoomOut,
    };
    for (const QsciCommand::Command command : extras) {
        if (QsciCommand* bound = standardCommands()->find(command)) {
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
    }
}

std::intptr_t TMemo::call(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
    return direct_(directSelf_, message, wParam, lParam);
}

std::string_view TMemo::utf8Text() {
    const auto length = static_cast<std::size_t>(call(SCI_GETLENGTH));
    return {static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER)), length};
}

std::string_view TMemo::utf8Range(std::intptr_t start, std::intptr_t end) {
    const auto* bytes = reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr)
        call(SCI_GETRANGEPOINTER, static_cast<std::uintptr_t>(start), end - start));
    return {bytes, static_cast<std::size_t>(end - start)};
}

void TMemo::beforeEdit(int position, int modification, int length) {
    settleEdit();  // the edit before this one is done
    if ((modification & SC_MOD_BEFOREDELETE) != 0) {
        emit aboutToRemove(position, length);
    }
    pendingEdit_ = PendingEdit{position, call(SCI_GETLENGTH), call(SCI_GETLINECOUNT)};
    // An edit made by a call, not by an event of the pane's, is told once the caller is done.
    if (!settleQueued_) {
        settleQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                settleQueued_ = false;
                settleEdit();
            },
            Qt::QueuedConnection);
    }
}

void TMemo::settleEdit() {
    if (!pendingEdit_) {
        return;
    }
    const PendingEdit edit = *std::exchange(pendingEdit_, std::nullopt);
    const std::intptr_t grown = call(SCI_GETLENGTH) - edit.lengthBefore;
    if (-grown >= kLargeText) {
        returnFreedMemory();
    }
    emit edited(edit.position, std::max<std::intptr_t>(grown, 0),
                call(SCI_GETLINECOUNT) - edit.linesBefore);
}

std::uint64_t TMemo::fillCost(std::uint64_t bytes, std::uint64_t lines) {
    // The document allocates the expected bytes once; beyond them, `tallyloom_bench_ui
    // --fill-cost` measures 9.9 bytes a line at the peak (QScintilla 2.13.3, a million empty
    // lines), mostly the line index while it grows, in blocks rounded up to whole huge pages.
    // The rest leaves room for the view.
    constexpr std::uint64_t kPerLine = 16;
    const std::uint64_t perLine = lines > UINT64_MAX / kPerLine ? UINT64_MAX : lines * kPerLine;
    return bytes > UINT64_MAX - perLine ? UINT64_MAX : bytes + perLine;
}

void TMemo::setUtf8Text(std::string_view text) {
    PaneLoader loader(*this, text.size());
    loader.add(text);
    loader.finish();
}

void TMemo::clearDocument() {
    // The pane has no styling, so its documents keep no style byte beside each text byte.
    showDocument(reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
        call(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE)));
}

void TMemo::showDocument(void* document) {
    pendingEdit_.reset();  // an edit of the text that goes
    const bool largeTextGoes = call(SCI_GETLENGTH) >= kLargeText;
    SendScintilla(SCI_SETDOCPOINTER, 0, document);
    // The pane took its own reference; the creator's goes, so the document dies with the pane's.
    SendScintilla(SCI_RELEASEDOCUMENT, 0, document);
    // These settings belong to the document, not to the pane.
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, systemLineBreak().size() == 2 ? SC_EOL_CRLF : SC_EOL_LF);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_DOCUMENTEND);
    if (largeTextGoes) {
        returnFreedMemory();
    }
    emit documentShown();
}

bool TMemo::event(QEvent* event) {
    // Editing can run out of memory (a paste, a copy of a huge selection); that ends in the
    // error box, not in an abort.
    bool handled = true;
    guarded([&] { handled = QsciScintilla::event(event); });
    settleEdit();
    return handled;
}

bool TMemo::viewportEvent(QEvent* event) {
    bool handled = true;
    guarded([&] { handled = pasteSelectionAt(event) || QsciScintilla::viewportEvent(event); });
    settleEdit();
    return handled;
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else {
        QsciScintilla::keyPressEvent(event);
    }
}

std::string_view TMemo::selectedBytes() {
    const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
    return utf8Text().substr(start, end - start);
}

void TMemo::copy() {
    // A rectangular selection is the editor's own business; a plain one is copied whole here.
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) != 0) {
        QsciScintilla::copy();
        return;
    }
    const std::string_view bytes = selectedBytes();
    if (bytes.empty()) {
        return;
    }
    try {
        QApplication::clipboard()->setMimeData(
            toMimeData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), false));
    } catch (const std::bad_alloc&) {
        // The usual way out of a copy too large for the clipboard is the command line.
        throw std::runtime_error(
            QStringLiteral("Copying failed: %1 of text is more than the memory left can hold. "
                           "tallyloom-cli writes output of any size to a file")
                .arg(QLocale().formattedDataSize(static_cast<qint64>(bytes.size())))
                .toStdString());
    }
}

void TMemo::cut() {
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) != 0) {
        QsciScintilla::cut();
        return;
    }
    copy();
    SendScintilla(SCI_CLEAR);
}

QMimeData* TMemo::toMimeData(const QByteArray& text, bool rectangular) const {
    // A rectangle is marked in a form of the editor's own.
    return rectangular ? QsciScintilla::toMimeData(text, rectangular)
                       : new Utf8MimeData(text, this);
}

QByteArray TMemo::fromMimeData(const QMimeData* source, bool& rectangular) const {
    if (const auto* own = qobject_cast<const Utf8MimeData*>(source)) {
        rectangular = false;
        return own->bytes();
    }
    return QsciScintilla::fromMimeData(source, rectangular);
}

void TMemo::withdrawSelection() {
    // The X11 primary selection is what is selected: with nothing selected here any more, the
    // pane offers none, so that the bytes of a large selection deleted do not stay behind.
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection() && clipboard->ownsSelection()) {
        const auto* offered =
            qobject_cast<const Utf8MimeData*>(clipboard->mimeData(QClipboard::Selection));
        if (offered != nullptr && offered->source() == this) {
            clipboard->clear(QClipboard::Selection);
        }
    }
}

void TMemo::paste() { pasteFrom(QClipboard::Clipboard); }

void TMemo::pasteFrom(QClipboard::Mode mode) {
    if (const QMimeData* source = QApplication::clipboard()->mimeData(mode)) {
        bool rectangular = false;
        insertBytes(fromMimeData(source, rectangular));
    }
}

bool TMemo::pasteSelectionAt(QEvent* event) {
    // A middle click pastes the X11 selection where it falls.
    const bool middle = (event->type() == QEvent::MouseButtonPress ||
                         event->type() == QEvent::MouseButtonRelease) &&
                        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    if (!middle || !QApplication::clipboard()->supportsSelection()) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_POSITIONFROMPOINT, at.x(), at.y()));
        pasteFrom(QClipboard::Selection);
    }
    return true;
}

void TMemo::insertBytes(const QByteArray& bytes) {
    if (bytes.isEmpty() || isReadOnly()) {
        return;
    }
    // Pasted line breaks become the pane's own, as the editor's paste does.
    QByteArray text = bytes;
    text.replace("\r\n", "\n").replace('\r', '\n');
    const std::string_view lineBreak = systemLineBreak();
    if (lineBreak != "\n") {
        text.replace("\n", QByteArray(lineBreak.data(), static_cast<qsizetype>(lineBreak.size())));
    }
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_CLEAR);
    call(SCI_ADDTEXT, static_cast<std::uintptr_t>(text.size()),
         reinterpret_cast<std::intptr_t>(text.constData()));
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

bool TMemo::focusNextPrevChild(bool next) {
    // Tab moves the focus on; the pane takes no tab characters from the keyboard. The editor's
    // own override keeps Tab, so it is passed over on purpose.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void TMemo::focusInEvent(QFocusEvent* event) {
    SendScintilla(SCI_HIDESELECTION, 0);
    QsciScintilla::focusInEvent(event);
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    SendScintilla(SCI_HIDESELECTION, 1);
    QsciScintilla::focusOutEvent(event);
}

void TMemo::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel would zoom; a plain pane just scrolls.
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QsciScintilla::wheelEvent(event);
}

namespace {

// Room beyond the text: an insertion that fills the room exactly, and the first edits after the
// fill, would make the editor grow the document and copy it whole.
constexpr std::size_t kEditRoom = std::size_t{64} << 10u;

}  // namespace

PaneLoader::PaneLoader(TMemo& pane, std::size_t expectedBytes) : pane_(pane) {
    pane_.clearDocument();
    const tally::HugePageScope scope;
    // The pane has no styling, so the document keeps no style byte beside each text byte.
    loader_ = reinterpret_cast<ScintillaLoader*>(  // NOLINT(performance-no-int-to-ptr)
        pane_.call(TMemo::SCI_CREATELOADER, expectedBytes + kEditRoom,
                   TMemo::SC_DOCUMENTOPTION_STYLES_NONE));
    if (loader_ == nullptr) {
        throw std::bad_alloc();
    }
}

// The loader's real type is the editor's own class, which only shares this interface's layout,
// so UBSan's check of the dynamic type is left out where the loader is called.
#define CALLS_EDITOR_INTERFACE __attribute__((no_sanitize("vptr")))

PaneLoader::~PaneLoader() { release(); }

CALLS_EDITOR_INTERFACE void PaneLoader::add(std::string_view bytes) {
    if (loader_ == nullptr) {
        throw std::bad_alloc();
    }
    const tally::HugePageScope scope;  // for the line index, which grows as the text comes
    // A document that failed half-way through an insertion is not to be trusted, so it goes.
    if (loader_->AddData(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) !=
        TMemo::SC_STATUS_OK) {
        release();
        throw std::bad_alloc();
    }
}

CALLS_EDITOR_INTERFACE void PaneLoader::finish() {
    if (loader_ != nullptr) {
        void* document = loader_->ConvertToDocument();
        loader_ = nullptr;
        pane_.showDocument(document);
    }
}

CALLS_EDITOR_INTERFACE void PaneLoader::release() noexcept {
    if (loader_ != nullptr) {
        loader_->Release();
        loader_ = nullptr;
    }
}

}  // namespace tally
