#include "core/forms/LookupBoxes.h"

#include "core/forms/DateChecks.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

void SetComboText(QComboBox* box, const QString& text)
{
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
        box->setEditText(text);
    } else {
        box->setCurrentIndex(-1);
    }
}

void FillList(QComboBox* box, const QStringList& items)
{
    // Refilling changes no text, so the box's change handler does not run.
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    SetComboText(box, text);
}

void GetPartyCode(QComboBox* nameBox, MaskBox* codeBox)
{
    const QString code = PartyCodeOf(nameBox->currentText());
    codeBox->setMaskText(code.isEmpty() ? Accounts::EmptyCode : code);
}

void GetPartyName(MaskBox* codeBox, QComboBox* nameBox)
{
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
    if (!names.isEmpty())
        SetComboText(list, names.first());
}

void NextVoucherNo(MaskBox* dateBox, QLineEdit* numberBox, const QString& voucherType)
{
    rt().WorkingDate = DateOf(dateBox);
    numberBox->setText(QString::number(NextVoucherNumber(voucherType)));
}
