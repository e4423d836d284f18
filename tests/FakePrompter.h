#pragma once

#include <QStringList>
#include <deque>

#include "widgets/Prompter.h"

namespace zarnith::test {

// A Prompter that answers from a script and records what the editor said.
class FakePrompter final : public Prompter {
public:
    struct Shown {
        QString Text;
        QString Caption;
        // A confirmation whose default (Enter) and Escape answer is Cancel.
        bool CancelIsDefault = false;
    };

    void Message(QWidget*, const QString& text, const QString& caption) override {
        Messages.push_back({text, caption});
    }
    bool Confirm(QWidget*, const QString& text, const QString& caption) override {
        Confirmations.push_back({text, caption});
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Scripted from the same answers as Confirm.
    bool ConfirmReplace(QWidget* owner, const QString& text, const QString& caption) override {
        const bool answer = Confirm(owner, text, caption);
        Confirmations.back().CancelIsDefault = true;
        return answer;
    }
    // Unscripted, the question gets its default answer: the file is not opened.
    bool AskToLeaveOut(QWidget*, const QString& text, const QString& caption) override {
        LeaveOutQuestions.push_back({text, caption, true});
        if (LeaveOutAnswers.empty())
            return false;
        const bool answer = LeaveOutAnswers.front();
        LeaveOutAnswers.pop_front();
        return answer;
    }
    // Unscripted, the question is answered with Discard, so that flows which
    // do not look at it go on as they did before it was asked.
    SaveAnswer AskToSave(QWidget*, const QString& text, const QString& caption) override {
        SaveQuestions.push_back({text, caption});
        if (SaveAnswers.empty())
            return SaveAnswer::Discard;
        const SaveAnswer answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    // Unscripted, the question is answered with "Save anyway", so that saves
    // which do not look at it write as they did before it was asked.
    ReplaceAnswer AskToReplace(QWidget*, const QString& text, const QString& caption) override {
        ReplaceQuestions.push_back({text, caption});
        if (ReplaceAnswers.empty())
            return ReplaceAnswer::SaveAnyway;
        const ReplaceAnswer answer = ReplaceAnswers.front();
        ReplaceAnswers.pop_front();
        return answer;
    }
    QString OpenFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& folder) override {
        OpenTitles.push_back(title);
        OpenFolders.push_back(folder);
        Filters.push_back(filter);
        return Next(OpenNames);
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& lastName) override {
        SaveTitles.push_back(title);
        Filters.push_back(filter);
        SaveOffered.push_back(lastName);
        return Next(SaveNames);
    }
    bool OpenDocument(const QString& path) override {
        Documents.push_back(path);
        return DocumentOpens;
    }

    // Script.
    std::deque<bool> Answers;
    std::deque<SaveAnswer> SaveAnswers;
    std::deque<ReplaceAnswer> ReplaceAnswers;
    std::deque<bool> LeaveOutAnswers;
    std::deque<QString> OpenNames;
    std::deque<QString> SaveNames;
    bool DocumentOpens = true;

    // Record.
    std::vector<Shown> Messages;
    std::vector<Shown> Confirmations;
    std::vector<Shown> SaveQuestions;
    std::vector<Shown> ReplaceQuestions;
    std::vector<Shown> LeaveOutQuestions;
    QStringList OpenTitles;
    QStringList OpenFolders;
    QStringList Filters;
    QStringList SaveTitles;
    QStringList SaveOffered;
    QStringList Documents;

private:
    static QString Next(std::deque<QString>& names) {
        if (names.empty())
            return {};
        QString name = names.front();
        names.pop_front();
        return name;
    }
};

}  // namespace zarnith::test
