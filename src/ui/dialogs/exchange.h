#pragma once
// The dialogs of the list window's File > Import..., Export... and Compare with...: the widgets
// of ImportForm, ExportForm and CompareForm (app/exchange_forms.h). Each keeps the list window
// from input while shown (window-modal, not a nested event loop); its buttons, Escape and close
// box go to the form, whose commands hide it.

#include <QDialog>
#include <string>

#include "app/exchange_forms.h"
#include "ui/form_widgets.h"

class QTableWidget;

namespace pelkano {

class ImportPreview : public QDialog {
  Q_OBJECT

 public:
  ImportPreview(ImportForm& form, QWidget* parent);
  ~ImportPreview() override;

  // The rows: column 0 holds the tick, then status, magazine, kind, diameter, name and notes.
  QTableWidget& table() { return *table_; }
  QWidget* control(const std::string& name) const { return widgets_.Widget(name); }

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Mirror();

  ImportForm& form_;
  QTableWidget* table_ = nullptr;
  bool mirroring_ = false;
  FormWidgets widgets_;
};

class ExportChoice : public QDialog {
  Q_OBJECT

 public:
  ExportChoice(ExportForm& form, QWidget* parent);
  ~ExportChoice() override;

  QWidget* control(const std::string& name) const { return widgets_.Widget(name); }

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Mirror();

  ExportForm& form_;
  FormWidgets widgets_;
};

class CompareResult : public QDialog {
  Q_OBJECT

 public:
  CompareResult(CompareForm& form, QWidget* parent);

  // One row per difference: the magazine and what differs.
  QTableWidget& table() { return *table_; }
  QWidget* control(const std::string& name) const { return widgets_.Widget(name); }

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CompareForm& form_;
  QTableWidget* table_ = nullptr;
  FormWidgets widgets_;
};

}  // namespace pelkano
