// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <cstdint>
#include <string_view>

// A plain multi-line text pane: no margins, no highlighting, no word wrap, no extras. Its text is
// read and written as UTF-8 bytes without a round trip through QString.
class TMemo : public QsciScintilla {
    Q_OBJECT

public:
#ifdef Q_OS_WIN
    static constexpr std::string_view kLineBreak = "\r\n";
#else
    static constexpr std::string_view kLineBreak = "\n";
#endif

    explicit TMemo(QWidget* parent = nullptr);

    // What filling a pane with `bytes` of text in `lines` lines costs the process at the peak.
    static std::uint64_t fillCost(std::uint64_t bytes, std::uint64_t lines);

    // A view of the pane's own buffer; valid until the pane's text next changes.
    std::string_view utf8Text();

    // Replaces the whole text in one step and puts the caret at its end.
    void setUtf8Text(std::string_view text);

    // Empties the pane by giving it a new document; the old one is freed.
    void clearDocument();

    // Shows `document`, taking over its creator's reference, with the caret at its end.
    void showDocument(void* document);

    // Copy, cut and paste that keep every byte: the editor's own stop at the first NUL byte.
    void copy() override;
    void cut() override;
    void paste() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void removeEditorKeys();
    std::string_view selectedBytes();
    void pasteFrom(QClipboard::Mode mode);
    void insertBytes(const QByteArray& bytes);
    bool pasteSelectionAt(QEvent* event);
};
