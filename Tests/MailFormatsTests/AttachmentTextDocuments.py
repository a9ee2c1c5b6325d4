"""Writes the real office and PDF documents the attachment-text tests read.

Usage: AttachmentTextDocuments.py <folder>
Each document holds the words its test looks for; nothing here is random.
"""
import sys
from pathlib import Path

import docx
import openpyxl
from odf.opendocument import OpenDocumentText, OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableRow
from odf.text import P
from reportlab.pdfgen import canvas

folder = Path(sys.argv[1])

document = docx.Document()
document.add_paragraph("Quarterly report for Zürich")
run_paragraph = document.add_paragraph()
run_paragraph.add_run("Hel")
run_paragraph.add_run("lo").bold = True
document.add_paragraph("Profit & loss")
document.sections[0].header.paragraphs[0].text = "Confidential header"
document.save(folder / "report.docx")

workbook = openpyxl.Workbook()
sheet = workbook.active
sheet["A1"] = "Revenue"
sheet["B1"] = 4711
sheet["A2"] = "Expenses"
workbook.save(folder / "figures.xlsx")

text = OpenDocumentText()
text.text.addElement(P(text="Minutes of the board meeting"))
text.text.addElement(P(text="Ärger & Freude"))
text.save(str(folder / "minutes.odt"))

spreadsheet = OpenDocumentSpreadsheet()
table = Table(name="Budget")
row = TableRow()
cell = TableCell()
cell.addElement(P(text="Travel budget"))
row.addElement(cell)
table.addElement(row)
spreadsheet.spreadsheet.addElement(table)
spreadsheet.save(str(folder / "budget.ods"))

pdf = canvas.Canvas(str(folder / "letter.pdf"))
pdf.drawString(72, 720, "First page of the contract")
pdf.showPage()
pdf.drawString(72, 720, "Second page signed in Geneva")
pdf.showPage()
pdf.save()
