/*
 * Reads account names and codes, care-of names and voucher numbers from the shared connection
 * through bound parameters, and writes them into combo boxes, mask boxes and line edits. The value
 * functions only query; the control functions call them and write the result. SetComboText and
 * FillList keep a combo box's text steady across refills and keep its change signals quiet, so
 * that a window's Change handler runs only for a real change of text. CheckPartyName records its
 * result in rt().PartyNameValid.
 */
#include "core/Lookups.h"

#include "core/DateChecks.h"
#include "core/DbConnection.h"
#include "core/MaskBox.h"
#include "core/RunState.h"
#include "core/Seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

DbConnection& db()
{
    return DbConnection::shared();
}

// Column 0 of each row, as text and in the order returned; no rows give an empty list.
QStringList firstColumn(const QString& sql, const Params& params = {})
{
    QStringList out;
    QSqlQuery q = db().cursor(sql, params);
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

} // namespace

QString PartyCodeOf(const QString& name)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"),
                                   {name.trimmed()});
    // A missing row and a NULL value both give an empty text.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString PartyNameOf(const QString& code)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"),
                                   {code});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool PartyNameExists(const QString& name)
{
    // Only whether a row comes back counts; the selected value is never read.
    return db().scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyName = ?"), {name.trimmed()})
        .isValid();
}

QStringList PostingAccountNames()
{
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode NOT LIKE ? "
                                      "ORDER BY PartyName"),
                       {Accounts::GroupCodePattern});
}

QStringList PostingAccountNamesExceptCash()
{
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode NOT LIKE ? "
                                      "AND PartyCode <> ? ORDER BY PartyName"),
                       {Accounts::GroupCodePattern, Accounts::CashInHandCode});
}

QStringList PostingAccountNamesBetween(const QString& fromCode, const QString& toCode)
{
    // The codes are compared as text; with fixed-width codes, 14-10-001 to 14-99-999 takes in
    // 14-20-005 but not 15-10-001.
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode BETWEEN ? AND ? "
                                      "AND PartyCode NOT LIKE ? ORDER BY PartyName"),
                       {fromCode, toCode, Accounts::GroupCodePattern});
}

QStringList CareOfNames()
{
    return firstColumn(QStringLiteral("SELECT Name FROM tblCareOf ORDER BY Name"));
}

qint64 NextVoucherNumber(const QString& voucherType)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"),
                                   {voucherType});
    // MAX over no rows is NULL, read as 0. A highest number of 41 gives 42; none gives 1, and
    // std::max turns a negative highest such as -3 into 1 as well.
    const qint64 highest = v.isValid() && !v.isNull() ? v.toLongLong() : 0;
    return std::max<qint64>(highest, 0) + 1;
}

void SetComboText(QComboBox* box, const QString& text)
{
    // The match is exact and case-sensitive, so a text typed in another case selects no item.
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        box->setCurrentIndex(i);
        if (box->isEditable() && box->currentText() != text)
            box->setEditText(text);
    } else if (box->isEditable()) {
        // No item is current; the text stands as typed. Leaving the item
        // clears the text, which is put back quietly so that the change
        // handler runs at most once, and only when the text really changes.
        if (box->currentIndex() >= 0) {
            const QString before = box->currentText();
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(-1);
            box->setEditText(before);
        }
        // With the blocker gone, this emits editTextChanged only when the text differs from what
        // the box showed before.
        box->setEditText(text);
    } else {
        // A fixed list cannot show free text, so it shows no item at all.
        box->setCurrentIndex(-1);
    }
}

void FillList(QComboBox* box, const QStringList& items)
{
    // Refilling changes no text, so the box's change handler does not run.
    const QSignalBlocker quiet(box);
    // Captured before clear(), which empties the text.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // Still under the blocker: an old text that is no longer an item stays as typed in an editable
    // box and is lost in a fixed list.
    SetComboText(box, text);
}

void GetPartyCode(QComboBox* nameBox, MaskBox* codeBox)
{
    const QString code = PartyCodeOf(nameBox->currentText());
    // No account gives the empty code, so the box shows every position blank.
    codeBox->setMaskText(code.isEmpty() ? Accounts::EmptyCode : code);
}

void GetPartyName(MaskBox* codeBox, QComboBox* nameBox)
{
    // An unknown code gives an empty name, which leaves an editable box empty and a fixed list on
    // no item.
    SetComboText(nameBox, PartyNameOf(codeBox->Text()));
}

bool CheckPartyName(QComboBox* nameBox)
{
    rt().PartyNameValid = false;
    if (!PartyNameExists(nameBox->currentText())) {
        MsgCritical(LookupText::PartyNameNotFound);
        nameBox->setFocus();
        return false;
    }
    rt().PartyNameValid = true;
    return true;
}

void FillPartyNames(QComboBox* list)
{
    FillList(list, PostingAccountNames());
}

void FillPartyNamesExceptCash(QComboBox* list)
{
    FillList(list, PostingAccountNamesExceptCash());
}

void FillPartyNamesBetween(QComboBox* list, const QString& fromCode, const QString& toCode)
{
    FillList(list, PostingAccountNamesBetween(fromCode, toCode));
}

void FillCareOfNames(QComboBox* list)
{
    const QStringList names = CareOfNames();
    FillList(list, names);
    // Outside FillList's blocker, so the change handler runs if the first name differs from the
    // old text: for ["Ali", "Zed"] the box shows "Ali".
    if (!names.isEmpty())
        SetComboText(list, names.first());
}

void NextVoucherNo(MaskBox* dateBox, QLineEdit* numberBox, const QString& voucherType)
{
    // The number is written even when the date is invalid, since it does not depend on dates.
    rt().WorkingDate = DateOf(dateBox);
    numberBox->setText(QString::number(NextVoucherNumber(voucherType)));
}
