#pragma once

#include <QStringList>
#include <deque>

#include "Prompter.h"

namespace zarnith::test {

// A Prompter that answers from a script and records what the editor said.
class FakePrompter final : public Prompter {
public:
    struct Shown {
        QString Text;
        QString Caption;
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
    QString OpenFileName(QWidget*, const QString& title, const QString& filter) override {
        OpenTitles.push_back(title);
        Filters.push_back(filter);
        return Next(OpenNames);
    }
    QString SaveFileName(QWidget*, const QString& filter, const QString& lastName) override {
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
    std::deque<QString> OpenNames;
    std::deque<QString> SaveNames;
    bool DocumentOpens = true;

    // Record.
    std::vector<Shown> Messages;
    std::vector<Shown> Confirmations;
    QStringList OpenTitles;
    QStringList Filters;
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
