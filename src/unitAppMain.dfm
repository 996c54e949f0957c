object Form1: TForm1
  Left = 192
  Top = 112
  Width = 430
  Height = 205
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesktopCenter
  Scaled = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 144
    Top = 15
    Width = 12
    Height = 13
    Caption = '...'
    FocusControl = Button1
  end
  object Label2: TLabel
    Left = 144
    Top = 48
    Width = 12
    Height = 13
    Caption = '...'
    FocusControl = Button2
  end
  object Label3: TLabel
    Left = 144
    Top = 81
    Width = 12
    Height = 13
    Caption = '...'
    FocusControl = Button3
  end
  object Button1: TButton
    Left = 6
    Top = 9
    Width = 124
    Height = 25
    Caption = 'sleep 1000'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 6
    Top = 42
    Width = 124
    Height = 25
    Caption = 'for lool 10000000'
    TabOrder = 1
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 6
    Top = 75
    Width = 124
    Height = 25
    Caption = 'while loop 10000000'
    TabOrder = 2
    OnClick = Button3Click
  end
  object Button4: TButton
    Left = 318
    Top = 135
    Width = 75
    Height = 25
    Caption = 'Close'
    TabOrder = 3
    OnClick = Button4Click
  end
end
