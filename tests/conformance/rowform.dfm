object RowForm: TRowForm
  Width = 320
  Height = 200
  Caption = 'Rows'
  Color = clWindowText
  Font.Name = 'Verdana'
  Font.Height = -15
  Font.Color = clBtnFace
  Font.Style = [fsBold]
  Position = poDesktopCenter
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = '...'
    FocusControl = Second
  end
  object First: TButton
    Left = 8
    Top = 40
    Width = 140
    Height = 28
    Caption = 'made first'
    TabOrder = 1
    OnClick = FirstClick
  end
  object Second: TButton
    Left = 8
    Top = 75
    Width = 140
    Height = 28
    Caption = 'made second'
    TabOrder = 0
    OnClick = SecondClick
  end
  object Third: TButton
    Left = 8
    Top = 110
    Width = 140
    Height = 28
    Caption = 'made third'
    TabOrder = 2
    OnClick = ThirdClick
  end
end
